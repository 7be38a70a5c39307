// The reading screen's skin pictures: plates, button faces, counters, frames and icons,
// drawn without text in the book's palette, with the slice borders they stretch by.
#include "tools/bookc/Art.h"
#include "tools/bookc/ArtStyle.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace bookc {
namespace {

std::string stemOf(const std::string& path) {
    std::string file = path.substr(path.find_last_of('/') + 1);
    return file.substr(0, file.find('.'));
}

// The folder holding the file ("gold" for ".../ChoiceButtons/gold/btn_idle.png").
std::string folderOf(const std::string& path) {
    std::string folder = path.substr(0, path.find_last_of('/'));
    return folder.substr(folder.find_last_of('/') + 1);
}

SliceBorder even(int n) { return {n, n, n, n}; }

SkinPicture textPlate(const Palette& p, int w, int h, bool namePlate) {
    Image img(w, h);
    double radius = namePlate ? 10 : 14;
    if (namePlate)
        framedPanel(img, 1, radius, 2.5, p.border, shade(p.accent, 1.15), shade(p.accent, 0.8));
    else
        framedPanel(img, 1, radius, 3, withAlpha(p.border, 235), withAlpha(p.fill, 238), withAlpha(p.deep, 238));
    int b = std::min(int(radius) + 5, h / 2 - 1);
    return {img, even(b)};
}

SkinPicture buttonFace(const Palette& p, const std::string& kind, const std::string& state) {
    // As tall as a choice line's face, so the slices draw the emblem unstretched; the
    // emblem stands in the right slice, left of where the line prints its amount.
    Image img(200, 64);
    Rgba base = kind == "default" ? p.accent : shade(currencyColour(kind), 0.8);
    if (state == "blocked") {
        Rgba grey{96, 96, 104, 255};
        framedPanel(img, 1, 14, 2.5, {150, 150, 158, 255}, shade(grey, 1.1), shade(grey, 0.8));
    } else if (state == "pressed") {
        // Sunk in: darker, the shade at the top, a dim rim.
        framedPanel(img, 2, 13, 2.5, shade(p.border, 0.7), shade(base, 0.55), shade(base, 0.8));
        paint(img, segment({16, 7}, {184, 7}, 3), {0, 0, 0, 60});
    } else if (state == "released") {
        // Lit: brighter face and a glowing rim.
        paint(img, roundRect(0, 0, 200, 64, 16), withAlpha(p.glow, 110));
        framedPanel(img, 2, 13, 3, p.glow, shade(base, 1.35), shade(base, 1.0));
    } else {
        framedPanel(img, 1, 14, 2.5, p.border, shade(base, 1.2), shade(base, 0.75));
    }
    if (kind != "default" && state != "blocked") currencyEmblem(img, kind, 136, 32, 11);
    return {img, SliceBorder{20, 24, 90, 24}};
}

// A pill with the currency's emblem at its left end; the counter's value is written over it.
SkinPicture counterPlate(const Palette& p, const std::string& currency, bool popup) {
    Image img(160, 48);
    Rgba c = currencyColour(currency);
    if (popup)
        framedPanel(img, 2, 22, 2.5, p.glow, shade(c, 0.9), shade(c, 0.6));
    else
        framedPanel(img, 2, 22, 2.5, withAlpha(c, 230), withAlpha(p.deep, 225), withAlpha(p.fill, 225));
    paint(img, circle(24, 24, 15), shade(p.deep, 0.8));
    currencyEmblem(img, currency, 24, 24, 11);
    return {img, SliceBorder{46, 20, 26, 20}};
}

// Karma's plate: a pill coloured by the mood with karma's emblem at its left end, laid out
// as the other counters' plates.
SkinPicture karmaPlate(const Palette& p, const std::string& mood) {
    Image img(160, 48);
    Rgba c = mood == "bad" ? Rgba{196, 64, 64, 255} : mood == "good" ? Rgba{70, 166, 92, 255} : Rgba{196, 160, 70, 255};
    framedPanel(img, 1, 22, 2.5, p.border, shade(c, 1.1), shade(c, 0.7));
    paint(img, circle(24, 24, 15), shade(c, 0.45));
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
        const double a = M_PI * i / 5, r = i % 2 ? 5.0 : 11.0;
        star.push_back({24 + r * std::sin(a), 24 - r * std::cos(a)});
    }
    paint(img, polygon(star), shade(c, 1.6));
    return {img, SliceBorder{46, 20, 26, 20}};
}

// An emotion frame: a pentagon ring in the colour with a soft inner glow and an open centre.
SkinPicture characterPlate(const std::string& colour) {
    Rgba c = colour == "red"      ? Rgba{226, 76, 76, 255}
             : colour == "green"  ? Rgba{84, 190, 110, 255}
             : colour == "purple" ? Rgba{160, 96, 220, 255}
             : colour == "yellow" ? Rgba{238, 196, 70, 255}
             : colour == "blue"   ? Rgba{80, 148, 236, 255}
                                  : Rgba{240, 200, 96, 255};
    Image img(96, 96);
    Shape pent = regular(48, 51, 44, 5);
    for (int i = 6; i >= 1; --i)
        paint(img, outline(grown(pent, -3.0 - i * 1.6), 2.0), withAlpha(c, static_cast<uint8_t>(14 * (7 - i))));
    paint(img, outline(grown(pent, -1.5), 3.5), c);
    paint(img, outline(grown(pent, -1.5), 1.2), shade(c, 1.5));
    if (colour == "premium") paint(img, outline(grown(pent, -8), 1.5), shade(c, 1.3));
    return {img, {}};
}

SkinPicture lockIcon() {
    Image img(48, 48);
    Rgba metal{214, 178, 92, 255}, dark{92, 70, 30, 255};
    paint(img, outline(roundRect(14, 6, 20, 26, 10), 4.5), shade(metal, 0.85));
    Shape body = roundRect(9, 20, 30, 24, 5);
    paint(img, body, dark);
    paintGradient(img, grown(body, -2), shade(metal, 1.2), shade(metal, 0.8), 20, 44);
    paint(img, circle(24, 29, 3.5), dark);
    paint(img, polygon({{22.5, 30}, {25.5, 30}, {26.5, 38}, {21.5, 38}}), dark);
    return {img, {}};
}

SkinPicture timerIcon(const Palette& p) {
    Image img(48, 48);
    paint(img, circle(24, 24, 23), p.border);
    paintGradient(img, circle(24, 24, 20.5), shade(p.accent, 1.1), shade(p.accent, 0.6), 4, 44);
    for (int i = 0; i < 12; ++i) {
        double a = M_PI * i / 6, r0 = i % 3 == 0 ? 15.5 : 17.5;
        paint(img, segment({24 + r0 * std::sin(a), 24 - r0 * std::cos(a)}, {24 + 19 * std::sin(a), 24 - 19 * std::cos(a)}, 1.4),
              withAlpha(p.glow, 200));
    }
    return {img, {}};
}

// Consequences: a path forking in two, on a round badge.
SkinPicture consequencesIcon(const Palette& p) {
    Image img(48, 48);
    paint(img, circle(24, 24, 23), p.border);
    paint(img, circle(24, 24, 20.5), p.deep);
    Rgba line = p.glow;
    paint(img, segment({24, 38}, {24, 25}, 3.5), line);
    paint(img, segment({24, 25}, {15, 15}, 3.5), line);
    paint(img, segment({24, 25}, {33, 15}, 3.5), line);
    paint(img, polygon({{11, 11}, {19, 12}, {12, 19}}), line);
    paint(img, polygon({{37, 11}, {29, 12}, {36, 19}}), line);
    return {img, {}};
}

SkinPicture blockedFrame() {
    Image img(160, 48);
    framedPanel(img, 1, 14, 3, {170, 170, 178, 230}, {40, 40, 48, 150}, {24, 24, 30, 170});
    return {img, even(18)};
}

SkinPicture inputBar(const Palette& p) {
    Image img(160, 48);
    // Dark, as the book's light text colour is written into it.
    framedPanel(img, 1, 10, 2.5, p.border, shade(p.deep, 0.7), p.deep);
    return {img, even(14)};
}

SkinPicture pricePlate(const Palette& p) {
    Image img(160, 48);
    framedPanel(img, 1, 22, 2.5, shade(p.border, 0.7), {252, 226, 140, 255}, {226, 182, 84, 255});
    return {img, SliceBorder{26, 20, 26, 20}};
}

SkinPicture panel(const Palette& p, int w, int h, double radius, uint8_t alpha) {
    Image img(w, h);
    framedPanel(img, 1, radius, 3, withAlpha(p.border, 230), withAlpha(p.fill, alpha), withAlpha(p.deep, alpha));
    return {img, even(int(radius) + 5)};
}

} // namespace

SkinPicture skinSprite(const Book& book, const std::string& path) {
    Palette p = paletteOf(book.id);
    std::string stem = stemOf(path);
    if (contains(path, "/TextPlates/")) {
        int h = stem == "character_name_plate" ? 32
                : stem == "small_text_plate"   ? 48
                : stem == "medium_text_plate"  ? 72
                : stem == "big_text_plate"     ? 96
                                               : 128;
        return textPlate(p, 240, h, stem == "character_name_plate");
    }
    if (contains(path, "/ChoiceButtons/")) return buttonFace(p, folderOf(path), stem.substr(4));
    if (contains(path, "/RecourcesPlates/resources_"))
        return counterPlate(p, stem.substr(10, stem.size() - 10 - 6), false);
    if (contains(path, "/ChangingResourcesPopups/"))
        return counterPlate(p, stem.substr(9, stem.size() - 9 - 6), true);
    if (contains(path, "dynamic_")) return karmaPlate(p, stem.substr(8));
    if (contains(path, "/CharacterPlates/")) return characterPlate(stem.substr(0, stem.find('_')));
    if (contains(path, "/ChoiceBackgrounds/")) return panel(p, 240, 180, 18, 170);
    if (contains(path, "/Lock/")) return lockIcon();
    if (contains(path, "/Timer/")) return timerIcon(p);
    if (contains(path, "ConsequensesIcon")) return consequencesIcon(p);
    if (contains(path, "/Frames/")) return blockedFrame();
    if (contains(path, "/InputField/")) return inputBar(p);
    if (contains(path, "price_plate")) return pricePlate(p);
    if (contains(path, "/MessagePopups/")) return panel(p, 240, 120, 16, 240);
    return panel(p, 160, 48, 14, 238); // the wardrobe's text plate and anything new
}

} // namespace bookc
