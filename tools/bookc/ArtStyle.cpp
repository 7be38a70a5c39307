/*
 * Picks a book's colours and paints the composite shapes its pictures share. Panels and emblems
 * are built in layers on the caller's image, so the order of the paint calls decides what lies on
 * top. Emblems take their tones from currencyColour, which keeps them matched to plates tinted
 * through the same function.
 */
#include "tools/bookc/ArtStyle.h"

#include "tools/bookc/Ids.h"

#include <cmath>

namespace bookc {

Palette paletteOf(const std::string& bookId) {
    static const Palette kPalettes[] = {
        // forest: moss panels, brass trim
        {{22, 38, 30, 255}, {36, 62, 46, 255}, {74, 118, 80, 255}, {206, 176, 104, 255}, {170, 214, 150, 255}},
        // river: deep teal, pale aqua trim
        {{16, 40, 56, 255}, {26, 62, 82, 255}, {46, 112, 140, 255}, {164, 214, 222, 255}, {196, 236, 240, 255}},
        // dusk: plum, peach trim
        {{40, 24, 52, 255}, {62, 38, 78, 255}, {128, 72, 140, 255}, {232, 176, 128, 255}, {246, 210, 190, 255}},
        // wine: burgundy, gold trim
        {{50, 18, 28, 255}, {78, 30, 44, 255}, {150, 52, 72, 255}, {232, 192, 126, 255}, {250, 220, 180, 255}},
        // night: slate blue, silver trim
        {{24, 28, 50, 255}, {38, 44, 74, 255}, {82, 92, 164, 255}, {184, 192, 238, 255}, {216, 222, 250, 255}},
    };
    const size_t n = sizeof(kPalettes) / sizeof(kPalettes[0]);
    // The table's length is the modulus, so adding, removing or reordering rows changes the look
    // of existing books. A hash of 13 gives 13 % 5 = 3, the wine row.
    return kPalettes[hash64(bookId + "/palette") % n];
}

void framedPanel(Image& img, double margin, double radius, double line, Rgba border, Rgba top, Rgba bottom) {
    double w = img.width() - 2 * margin, h = img.height() - 2 * margin;
    Shape outer = roundRect(margin, margin, w, h, radius);
    paint(img, outer, border);
    Shape inner = grown(outer, -line);
    // Clears the border colour from the inside first, since a translucent gradient would otherwise
    // blend with it. Whatever the caller painted there earlier goes too.
    erase(img, inner);
    paintGradient(img, inner, top, bottom, margin + line, margin + h - line);
    // A faint highlight just inside the top edge.
    double y = margin + line + 1.5;
    paint(img, segment({margin + radius, y}, {margin + w - radius, y}, 1.2), {255, 255, 255, 48});
}

Rgba currencyColour(const std::string& currency) {
    if (currency == "gold") return {222, 172, 52, 255};
    if (currency == "premium") return {196, 78, 170, 255};
    if (currency == "keys") return {120, 170, 220, 255};
    return colorFor(currency);
}

void currencyEmblem(Image& img, const std::string& currency, double cx, double cy, double r) {
    Rgba c = currencyColour(currency), dark = shade(c, 0.55), light = shade(c, 1.45);
    if (currency == "gold") {
        paint(img, circle(cx, cy, r), dark);
        paint(img, circle(cx, cy, r - 2), c);
        paint(img, outline(circle(cx, cy, r * 0.6), 1.5), light);
    } else if (currency == "premium") {
        Shape gem = polygon({{cx - r, cy - r * 0.35}, {cx - r * 0.5, cy - r * 0.85}, {cx + r * 0.5, cy - r * 0.85},
                             {cx + r, cy - r * 0.35}, {cx, cy + r}});
        paint(img, gem, dark);
        paint(img, grown(gem, -2), c);
        paint(img, polygon({{cx - r * 0.5, cy - r * 0.35}, {cx + r * 0.5, cy - r * 0.35}, {cx, cy + r * 0.7}}),
              light);
    } else if (currency == "keys") {
        // The ring reaches 0.1r right of centre before its stroke is counted, so a shaft starting
        // at the centre joins it without a gap.
        paint(img, outline(circle(cx - r * 0.35, cy, r * 0.45), r * 0.28), c);
        paint(img, segment({cx, cy}, {cx + r, cy}, r * 0.28), c);
        paint(img, segment({cx + r * 0.7, cy}, {cx + r * 0.7, cy + r * 0.45}, r * 0.25), c);
    } else {
        std::vector<Point> star;
        for (int i = 0; i < 10; ++i) {
            // Points stand 36 degrees apart from straight up, alternating between r and 0.45r: 11
            // and 4.95 for r = 11.
            double a = M_PI * i / 5, rr = i % 2 ? r * 0.45 : r;
            star.push_back({cx + rr * std::sin(a), cy - rr * std::cos(a)});
        }
        paint(img, polygon(star), c);
    }
}

} // namespace bookc
