/*
 * Builds shapes as closures that give the distance from a point to the edge, and paints them by
 * turning that distance into coverage for each pixel. Functions that combine shapes copy the
 * closures of their operands, so a result does not depend on the lifetime of its sources. Painting
 * and erasing share one loop over the bounding box, clipped to the picture; a box that is too
 * small would therefore cut the shape off.
 */
#include "tools/bookc/Shapes.h"

#include <algorithm>
#include <cmath>

namespace bookc {

namespace {

double len(double x, double y) { return std::sqrt(x * x + y * y); }

// The soft edge is one pixel wide: a distance of -0.5 gives 1, the edge itself 0.5, and 0.5 or
// more gives 0.
double coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Source-over blending of `c` at `amount` (0..1) onto the pixel.
void blendPixel(Image& img, int x, int y, Rgba c, double amount) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height() || amount <= 0) return;
    Rgba d = img.at(x, y);
    double sa = c.a / 255.0 * amount, da = d.a / 255.0;
    // The channels are weighted by alpha and divided by the result's alpha. Opaque red at amount
    // 0.5 over a fully transparent pixel thus stays pure red with alpha 128, not darkened by the
    // hidden colour below.
    double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto ch = [&](uint8_t s, uint8_t t) {
        return static_cast<uint8_t>(std::lround((s * sa + t * da * (1 - sa)) / oa));
    };
    img.set(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))});
}

template <class F> void forCovered(const Image& img, const Shape& s, F&& f) {
    // The box is widened by a pixel for the soft edge, and its end is exclusive: bounds 10 to 20
    // visit columns 9 to 20. Distances are taken at pixel centres, hence the 0.5.
    int x0 = std::max(0, int(std::floor(s.x0)) - 1), y0 = std::max(0, int(std::floor(s.y0)) - 1);
    int x1 = std::min(img.width(), int(std::ceil(s.x1)) + 1), y1 = std::min(img.height(), int(std::ceil(s.y1)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double a = coverage(s.distance(x + 0.5, y + 0.5));
            if (a > 0) f(x, y, a);
        }
}

} // namespace

Shape roundRect(double x, double y, double w, double h, double radius) {
    // The radius is limited to half the shorter side. For w=100, h=40 and radius=30, r becomes 20
    // and the inner box has half sizes hx=30 and hy=0.
    double r = std::min({radius, w / 2, h / 2});
    double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    return {[=](double px, double py) {
                double qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
                // The first term is the distance outside the inner box, the second the negative
                // depth inside it; subtracting r then pushes the edge out and rounds the corners.
                return len(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
            },
            x, y, x + w, y + h};
}

Shape circle(double cx, double cy, double r) {
    return {[=](double px, double py) { return len(px - cx, py - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape ellipse(double cx, double cy, double rx, double ry) {
    // Distance scaled by the smaller radius: close enough near the edge for anti-aliasing.
    double k = std::min(rx, ry);
    return {[=](double px, double py) { return (len((px - cx) / rx, (py - cy) / ry) - 1) * k; }, cx - rx, cy - ry,
            cx + rx, cy + ry};
}

Shape polygon(std::vector<Point> p) {
    // The bounds start inverted, so a polygon without points keeps an empty box and paints
    // nothing.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return {[p](double px, double py) {
                double best = 1e18;
                bool inside = false;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                    double ex = p[j].x - p[i].x, ey = p[j].y - p[i].y;
                    double wx = px - p[i].x, wy = py - p[i].y;
                    // t is the nearest place on the edge, 0 at p[i] and 1 at p[j]. The 1e-12 keeps
                    // two equal points from dividing by zero.
                    double t = std::clamp((wx * ex + wy * ey) / std::max(1e-12, ex * ex + ey * ey), 0.0, 1.0);
                    best = std::min(best, len(wx - ex * t, wy - ey * t));
                    // Each edge crossed to the right of the point flips `inside`. Comparing with
                    // ">" at both ends counts a shared corner once and skips horizontal edges,
                    // whose height of 0 would be the divisor.
                    if ((p[i].y > py) != (p[j].y > py) &&
                        px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                        inside = !inside;
                }
                return inside ? -best : best;
            },
            x0, y0, x1, y1};
}

Shape segment(Point a, Point b, double width) {
    double r = width / 2;
    return {[=](double px, double py) {
                double ex = b.x - a.x, ey = b.y - a.y, wx = px - a.x, wy = py - a.y;
                // Clamping t to the ends is what makes them round; equal points give a disc of
                // radius width / 2.
                double t = std::clamp((wx * ex + wy * ey) / std::max(1e-12, ex * ex + ey * ey), 0.0, 1.0);
                return len(wx - ex * t, wy - ey * t) - r;
            },
            std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

Shape outline(const Shape& s, double width) {
    auto d = s.distance;
    double h = width / 2;
    // With width 4, points from 2 pixels inside the edge to 2 pixels outside get a distance of 0
    // or less.
    return {[d, h](double x, double y) { return std::abs(d(x, y)) - h; }, s.x0 - h, s.y0 - h, s.x1 + h, s.y1 + h};
}

Shape grown(const Shape& s, double by) {
    auto d = s.distance;
    return {[d, by](double x, double y) { return d(x, y) - by; }, s.x0 - by, s.y0 - by, s.x1 + by, s.y1 + by};
}

Shape unite(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return {[da, db](double x, double y) { return std::min(da(x, y), db(x, y)); }, std::min(a.x0, b.x0),
            std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape intersect(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    // Shapes that lie apart can give a box whose end is before its start, which the painting loop
    // passes over.
    return {[da, db](double x, double y) { return std::max(da(x, y), db(x, y)); }, std::max(a.x0, b.x0),
            std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape subtract(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    // Negating b's distance swaps its inside and outside. The result never reaches beyond `a`, so
    // a's bounds are enough.
    return {[da, db](double x, double y) { return std::max(da(x, y), -db(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

Shape regular(double cx, double cy, double r, int sides, double rotation) {
    std::vector<Point> p;
    for (int i = 0; i < sides; ++i) {
        double a = rotation + 2 * M_PI * i / sides;
        // y grows downwards, hence the minus: at angle 0 the corner is (cx, cy - r), and the next
        // ones follow clockwise.
        p.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return polygon(std::move(p));
}

void paint(Image& img, const Shape& s, Rgba c) {
    forCovered(img, s, [&](int x, int y, double a) { blendPixel(img, x, y, c, a); });
}

void paintGradient(Image& img, const Shape& s, Rgba top, Rgba bottom, double y0, double y1) {
    forCovered(img, s, [&](int x, int y, double a) {
        // Rows outside y0..y1 keep the end colours, and an empty or reversed range gives `top`
        // throughout. From 0 to 10, row 4 has t = 0.45.
        double t = y1 > y0 ? std::clamp((y + 0.5 - y0) / (y1 - y0), 0.0, 1.0) : 0.0;
        blendPixel(img, x, y, mix(top, bottom, t), a);
    });
}

void erase(Image& img, const Shape& s) {
    forCovered(img, s, [&](int x, int y, double a) {
        Rgba d = img.at(x, y);
        // Only alpha shrinks, the colour stays: at half coverage alpha 200 becomes 100.
        d.a = static_cast<uint8_t>(std::lround(d.a * (1 - a)));
        img.set(x, y, d);
    });
}

Rgba mix(Rgba a, Rgba b, double t) {
    // t must lie in 0..1 for the result to fit a byte. The difference is taken as int, so it may
    // be negative.
    auto m = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba withAlpha(Rgba c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

Rgba shade(Rgba c, double factor) {
    if (factor <= 1) {
        auto d = [factor](uint8_t v) { return static_cast<uint8_t>(std::lround(v * factor)); };
        return {d(c.r), d(c.g), d(c.b), c.a};
    }
    // 1.5 goes halfway to white and 2 or more gives white. White carries the colour's own alpha so
    // that mixing leaves alpha unchanged.
    return mix(c, {255, 255, 255, c.a}, std::min(1.0, factor - 1));
}

} // namespace bookc
