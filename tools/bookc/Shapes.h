#pragma once
// Anti-aliased vector shapes for the generated art: each shape is a signed distance in
// pixels (negative inside) with a bounding box, painted over a picture with one pixel of
// soft edge, so plates, rings and figures come out smooth at any size.
#include "tools/bookc/Raster.h"

#include <functional>
#include <utility>
#include <vector>

namespace bookc {

struct Point {
    double x = 0, y = 0;
};

struct Shape {
    std::function<double(double x, double y)> distance;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bounds, in pixels from the top-left corner
};

Shape roundRect(double x, double y, double w, double h, double radius);
Shape circle(double cx, double cy, double r);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape polygon(std::vector<Point> points);
// A thick line between two points with round ends.
Shape segment(Point a, Point b, double width);
// The outline of a shape, `width` thick, centred on its edge.
Shape outline(const Shape& s, double width);
// The shape grown (positive) or shrunk (negative) by `by` pixels.
Shape grown(const Shape& s, double by);
Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
// A regular polygon with `sides` corners, the first straight up.
Shape regular(double cx, double cy, double r, int sides, double rotation = 0);

// Blends the colour over the picture where the shape covers it.
void paint(Image& img, const Shape& s, Rgba c);
// As paint, with the colour running from `top` at y0 to `bottom` at y1.
void paintGradient(Image& img, const Shape& s, Rgba top, Rgba bottom, double y0, double y1);
// Takes the shape's coverage out of the picture's alpha (a hole).
void erase(Image& img, const Shape& s);

Rgba mix(Rgba a, Rgba b, double t);
Rgba withAlpha(Rgba c, uint8_t alpha);
Rgba shade(Rgba c, double factor); // < 1 darker, > 1 lighter (towards white)

} // namespace bookc
