/*
 * Draws one layer of a portrait at a time into a picture of its own, so that base, face, hair,
 * clothes and weapon laid over each other make one figure. drawFigureLayer picks the painter by
 * the kind of layer and hands it the measurements from bodyOf, which depend on the owner and the
 * cell and not on the layer; that is why the parts fit. Painters work from back to front, so the
 * order of their calls decides what covers what. Builds and colours follow from names, by hash or
 * by words in them. A single-sprite character skips the body and goes to drawCreature.
 */
#include "tools/bookc/ArtFigures.h"

#include "tools/bookc/Ids.h"
#include "tools/bookc/Shapes.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace bookc {
namespace {

// Where the parts of a figure sit; every layer of one character computes the same.
struct Body {
    // Pixels within the cell, with y growing downwards. shoulder, waist and hip are half widths,
    // measured from the centre line cx.
    double cx, headR, headY, neckY, shoulderY, shoulder, waistY, waist, hipY, hip, bottom;
    bool full, female;
};

// Uses nothing but the owner and the cell, so a shirt drawn alone fits a base drawn alone. A full
// figure in a 384-pixel cell has shoulders at 75, waist at 170 and hips at 200; a half figure in
// 256 has its hips near 250 and is cut off below them.
Body bodyOf(const std::string& owner, int w, int h, bool full) {
    uint64_t s = hash64(owner + "/build");
    bool hero = owner == "Main" || owner == "MainMale" || owner == "MainFemale";
    // Apart from the hero, a name that ends in "a" gets the female build; the hero's is told by
    // the word "Female".
    bool female = contains(owner, "Female") || (!hero && !owner.empty() && lower(owner).back() == 'a');
    Body b{};
    b.full = full;
    b.female = female;
    b.cx = w / 2.0;
    b.headR = full ? 20 : 25;
    b.headY = full ? 44 : 62;
    b.neckY = b.headY + b.headR * 0.95;
    b.shoulderY = b.neckY + (full ? 12 : 14);
    // The hash adds 0 to 4 pixels, so half widths run from 33 to 37 or from 39 to 43.
    b.shoulder = (female ? 33 : 39) + double(s % 5);
    // Keeps 7 pixels free on each side for arms and outlines. In a cell 128 wide the limit is 57
    // and does not apply; in one 64 wide the shoulder shrinks to 25.
    if (b.shoulder * 2 + 14 > w) b.shoulder = (w - 14) / 2.0;
    b.waistY = full ? b.shoulderY + 95 : b.shoulderY + 110;
    b.waist = b.shoulder * (female ? 0.7 : 0.82);
    b.hipY = b.waistY + (full ? 30 : 40);
    b.hip = b.shoulder * (female ? 0.85 : 0.82);
    b.bottom = h;
    return b;
}

// The race arrives with its trailing underscore, just as layers puts it into the sprite name. Any
// other text, the empty race included, gets a tone chosen by the owner, the same on each call.
Rgba skinOf(const std::string& race, const std::string& owner) {
    if (race == "White_") return {242, 212, 186, 255};
    if (race == "Asian_") return {228, 192, 146, 255};
    if (race == "Black_") return {122, 82, 58, 255};
    static const Rgba tones[] = {{236, 200, 170, 255}, {214, 168, 130, 255}, {170, 118, 84, 255}, {246, 218, 196, 255}};
    return tones[hash64(owner + "/skin") % 4];
}

Rgba hairColour(uint64_t s) {
    static const Rgba colours[] = {{92, 58, 36, 255}, {226, 190, 110, 255}, {36, 30, 34, 255},
                                   {168, 72, 40, 255}, {128, 96, 70, 255}};
    return colours[s % 5];
}

bool furry(const std::string& owner) {
    std::string o = lower(owner);
    return contains(o, "bear") || contains(o, "wolf") || contains(o, "fox") || contains(o, "cat");
}

// A soft, slightly desaturated version of a name's colour, for clothes.
Rgba clothColour(const std::string& key) {
    Rgba c = colorFor(key);
    return mix(c, {120, 116, 126, 255}, 0.3);
}

// The larger dark shape goes down first and the shape itself over it, which leaves a dark rim of
// 1.4 around the edge.
void outlined(Image& img, const Shape& s, Rgba c) {
    paint(img, grown(s, 1.4), shade(c, 0.55));
    paint(img, s, c);
}

// The corners run from the left shoulder across to the right and back up the left side. extra
// pushes the outline outwards, so a garment hides the body beneath it. A full figure ends just
// below the hips, where the legs take over; a half figure runs to the bottom of the cell.
Shape torsoShape(const Body& b, double extra) {
    return polygon({{b.cx - b.shoulder - extra, b.shoulderY + 8},
                    {b.cx - b.shoulder * 0.6, b.shoulderY - 3 - extra},
                    {b.cx + b.shoulder * 0.6, b.shoulderY - 3 - extra},
                    {b.cx + b.shoulder + extra, b.shoulderY + 8},
                    {b.cx + b.waist + extra, b.waistY},
                    {b.cx + b.hip + extra, b.hipY},
                    {b.cx + b.hip + extra, b.full ? b.hipY + 8 : b.bottom},
                    {b.cx - b.hip - extra, b.full ? b.hipY + 8 : b.bottom},
                    {b.cx - b.hip - extra, b.hipY},
                    {b.cx - b.waist - extra, b.waistY}});
}

// side is -1 for the left of the picture and 1 for the right. Arms, long sleeves and the weapon
// all ask here, so they meet at the same point.
Point handOf(const Body& b, int side) {
    return {b.cx + side * (b.shoulder + 4), b.full ? b.hipY + 10 : b.waistY + 40};
}

void arms(Image& img, const Body& b, Rgba c, double width) {
    for (int side : {-1, 1}) {
        Point shoulder{b.cx + side * (b.shoulder - 4), b.shoulderY + 8};
        Point elbow{b.cx + side * (b.shoulder + 6), (b.shoulderY + b.waistY) / 2 + 6};
        Point hand = handOf(b, side);
        // Both dark strokes come before both light ones; drawn limb by limb, the forearm's rim
        // would cut across the upper arm at the elbow.
        paint(img, segment(shoulder, elbow, width + 2.8), shade(c, 0.55));
        paint(img, segment(elbow, hand, width + 2.8), shade(c, 0.55));
        paint(img, segment(shoulder, elbow, width), c);
        paint(img, segment(elbow, hand, width), c);
    }
}

void legs(Image& img, const Body& b, Rgba c, double width) {
    for (int side : {-1, 1}) {
        Point hip{b.cx + side * b.hip * 0.5, b.hipY};
        Point foot{b.cx + side * b.hip * 0.55, b.bottom - 12};
        paint(img, segment(hip, foot, width + 2.8), shade(c, 0.55));
        paint(img, segment(hip, foot, width), c);
    }
}

void hairCap(Image& img, const Body& b, Rgba c, int style, bool female) {
    double r = b.headR;
    // The ellipse is cut by a box that ends 0.35 of the radius above the head's centre, so hair
    // covers the crown and leaves the face free. For a half figure the box runs from y 27 to about
    // 53, with the head centred at 62.
    Shape cap = intersect(ellipse(b.cx, b.headY - r * 0.1, r * 1.12, r * 1.08),
                          roundRect(b.cx - r * 1.3, b.headY - r * 1.4, r * 2.6, r * 1.05, 0));
    // Female figures have long hair in every style, others in style 2 alone.
    if (female || style == 2) {
        // Long hair falls behind and over the shoulders.
        Shape fall = roundRect(b.cx - r * 1.15, b.headY - r * 0.4, r * 2.3, r * (female ? 2.6 : 1.9), r * 0.6);
        // The oval of the face is cut out, because the hair is painted after the head and would
        // hide it.
        paint(img, subtract(fall, ellipse(b.cx, b.headY + r * 0.2, r * 0.82, r * 0.95)), shade(c, 0.9));
    }
    // Style 3 adds a bun; the cap is drawn after it and covers its lower part.
    if (style == 3) paint(img, circle(b.cx, b.headY - r * 1.15, r * 0.45), shade(c, 0.95));
    outlined(img, cap, c);
    // A fringe sweeping across the forehead.
    paint(img, polygon({{b.cx - r * 0.95, b.headY - r * 0.35}, {b.cx - r * 0.2, b.headY - r * 0.95},
                        {b.cx + r * 0.9, b.headY - r * 0.6}, {b.cx + r * 0.1, b.headY - r * 0.55}}),
          shade(c, 1.1));
    paint(img, segment({b.cx - r * 0.3, b.headY - r * 0.95}, {b.cx + r * 0.4, b.headY - r * 0.75}, 1.6),
          shade(c, 1.35));
}

void animalEars(Image& img, const Body& b, Rgba fur, bool round) {
    for (int side : {-1, 1}) {
        double x = b.cx + side * b.headR * 0.7, y = b.headY - b.headR * 0.85;
        if (round) {
            outlined(img, circle(x, y, b.headR * 0.38), fur);
            paint(img, circle(x, y, b.headR * 0.2), shade(fur, 1.3));
        } else {
            // Multiplying the x offsets by side mirrors the ear, so both points lean outwards.
            outlined(img, polygon({{x - side * b.headR * 0.4, y + 6}, {x + side * b.headR * 0.15, y - b.headR * 0.7},
                                   {x + side * b.headR * 0.45, y + 8}}),
                     fur);
        }
    }
}

// Paints the body from back to front: limbs and hands, torso, neck, ears, head. Each later part
// covers the joint of the one before, so the torso hides the tops of the arms and the head the
// roots of the ears.
void drawBase(Image& img, const LayerName& l, const Body& b, const std::string& owner) {
    bool fur = furry(owner);
    Rgba skin = fur ? (contains(lower(owner), "bear") ? Rgba{150, 104, 66, 255} : Rgba{150, 150, 156, 255})
                    : skinOf(l.detail, owner);
    if (b.full) legs(img, b, skin, 13);
    arms(img, b, skin, b.female ? 10 : 12);
    for (int side : {-1, 1}) paint(img, circle(handOf(b, side).x, handOf(b, side).y, 6.5), skin);
    outlined(img, torsoShape(b, 0), skin);
    outlined(img, roundRect(b.cx - 9, b.neckY - 8, 18, b.shoulderY - b.neckY + 10, 6), skin);
    // Bears get round ears, the other furry owners pointed ones.
    if (fur) animalEars(img, b, skin, contains(lower(owner), "bear"));
    for (int side : {-1, 1}) outlined(img, ellipse(b.cx + side * b.headR * 0.98, b.headY + 3, 5, 7), skin);
    outlined(img, ellipse(b.cx, b.headY, b.headR, b.headR * 1.12), skin);
    // A soft nose and cheek shading.
    paint(img, segment({b.cx + 1, b.headY + 3}, {b.cx - 1.5, b.headY + 9}, 2.2), shade(skin, 0.8));
    if (fur) paint(img, ellipse(b.cx, b.headY + 12, b.headR * 0.45, b.headR * 0.32), shade(skin, 1.25));
    // ownHair is set when the character has no hair layers; with them, hair drawn here would show
    // from under the chosen style. Colour and cut come from one hash, by its remainders of 5 and
    // 3.
    if (l.ownHair && !fur) {
        uint64_t s = hash64(owner + "/hair");
        hairCap(img, b, hairColour(s), int(s % 3) + 1, b.female);
    }
}

// An arc of the circle through (cx, cy) of radius r: the lower part when `lower`.
Shape arc(double cx, double cy, double r, double width, bool lowerPart, double spread) {
    // Cuts a band out of a ring. With radius 7, width 2 and spread 0.4 the lower part keeps from
    // 4.2 to 9 below the centre, and the upper part the same band above it.
    Shape ring = outline(circle(cx, cy, r), width);
    double top = lowerPart ? cy + r * (1 - spread) : cy - r - width;
    return intersect(ring, roundRect(cx - r - width, top, 2 * (r + width), r * spread + width, 0));
}

// Paints the features alone, with no skin behind them, so that one face can be swapped for another
// over the same base. Eyes and mouth are placed from the head that bodyOf gives.
void drawFace(Image& img, const std::string& emotion, const Body& b, const std::string& owner) {
    double r = b.headR, eyeY = b.headY - r * 0.05, dx = r * 0.4, my = b.headY + r * 0.5;
    Rgba iris = colorFor(owner + "/eyes"), line{60, 38, 34, 255}, mouth{150, 52, 60, 255};
    iris = mix(iris, {60, 90, 120, 255}, 0.4);
    bool surprised = emotion == "Surprised";
    for (int side : {-1, 1}) {
        double x = b.cx + side * dx;
        double ry = surprised ? 5.2 : 4.3;
        paint(img, ellipse(x, eyeY, 4.2, ry), {252, 250, 246, 255});
        paint(img, circle(x, eyeY + 0.5, surprised ? 2.4 : 2.8), iris);
        paint(img, circle(x, eyeY + 0.5, 1.3), {20, 20, 26, 255});
        paint(img, circle(x + 1, eyeY - 1, 0.8), {255, 255, 255, 255});
        paint(img, outline(ellipse(x, eyeY, 4.2, ry), 1.1), line);
        // Brows say most of the mood.
        double by = eyeY - (surprised ? 10 : 7.5), inner = 0, outer = 0;
        // inner is the end by the nose, and a larger y is lower. Anger therefore pulls the inner
        // ends down by 3 and lifts the outer ones by 2, sadness does the reverse, and happiness
        // raises the whole brow by 1.
        if (emotion == "Angry") inner = 3, outer = -2;
        if (emotion == "Sad") inner = -3, outer = 2;
        if (emotion == "Happy") inner = -1, outer = -1;
        paint(img, segment({x - side * 4.5, by + inner}, {x + side * 4.5, by + outer}, 2.2), line);
    }
    if (emotion == "Happy") {
        // The box keeps the lower half of the ellipse, which gives an open smile with a flat upper
        // edge.
        paint(img, intersect(ellipse(b.cx, my - 2, 8, 7), roundRect(b.cx - 9, my - 2, 18, 9, 0)), mouth);
        paint(img, ellipse(b.cx, my + 3, 4, 2), {226, 120, 130, 255});
        for (int side : {-1, 1}) paint(img, ellipse(b.cx + side * r * 0.62, my - 4, 5, 3), {240, 120, 120, 90});
    } else if (emotion == "Sad") {
        // The upper arc of a circle centred below the mouth has falling corners. The calm face
        // uses the lower arc of a circle centred above it, for a slight smile.
        paint(img, arc(b.cx, my + 6, 7, 2.2, false, 0.55), mouth);
        paint(img, ellipse(b.cx + dx + 2, eyeY + 9, 1.6, 2.6), {140, 200, 250, 220});
    } else if (emotion == "Surprised") {
        paint(img, ellipse(b.cx, my + 1, 4, 5), mouth);
        paint(img, ellipse(b.cx, my + 2.5, 2.2, 2.2), {90, 30, 40, 255});
    } else if (emotion == "Angry") {
        paint(img, roundRect(b.cx - 7, my - 1, 14, 4, 2), mouth);
        paint(img, segment({b.cx - 6, my + 1}, {b.cx + 6, my + 1}, 0.8), {250, 250, 250, 255});
        for (int side : {-1, 1}) paint(img, ellipse(b.cx + side * r * 0.62, my - 4, 5, 3), {220, 60, 50, 70});
    } else {
        paint(img, arc(b.cx, my - 5, 7, 2.0, true, 0.4), mouth);
    }
}

enum class Cut { Shirt, Dress, Armour, Rags, Gala, Coat };

// Words are tried first, in this order, so a name with two of them takes the earlier cut. After
// them a leading digit decides, by its remainder of 5: "2" and "7" are both armour, and "12"
// counts as 1, a dress. Any other name gets a fixed cut from its hash.
Cut cutOf(const std::string& detail) {
    std::string d = lower(detail);
    if (contains(d, "dress")) return Cut::Dress;
    if (contains(d, "armor") || contains(d, "armour")) return Cut::Armour;
    if (contains(d, "rag")) return Cut::Rags;
    if (contains(d, "gala")) return Cut::Gala;
    if (contains(d, "casual")) return Cut::Shirt;
    if (!d.empty() && std::isdigit(static_cast<unsigned char>(d[0]))) {
        static const Cut byNumber[] = {Cut::Shirt, Cut::Dress, Cut::Armour, Cut::Coat, Cut::Gala};
        return byNumber[(d[0] - '0') % 5];
    }
    return static_cast<Cut>(hash64(d) % 6);
}

// Paints sleeves, trousers and shoes first, then the body of the garment over their upper ends,
// then the opening at the neck, and the trimmings last. The layer lies over a base of the same
// owner and covers it by being slightly larger.
void drawClothes(Image& img, const LayerName& l, const Body& b) {
    Cut cut = cutOf(l.detail);
    Rgba c = cut == Cut::Armour ? Rgba{150, 156, 168, 255}
             : cut == Cut::Rags ? Rgba{128, 100, 70, 255}
             : cut == Cut::Gala ? mix(clothColour(l.name), {30, 24, 40, 255}, 0.55)
                                : clothColour(l.name);
    Rgba trim = cut == Cut::Gala ? Rgba{230, 196, 110, 255} : shade(c, 1.35);
    double sleeve = b.female ? 12 : 14;
    // Sleeves over the upper arms, then the body of the garment.
    for (int side : {-1, 1}) {
        // The same shoulder and elbow as in arms, so the sleeve lies exactly over the arm.
        Point shoulder{b.cx + side * (b.shoulder - 4), b.shoulderY + 8};
        Point elbow{b.cx + side * (b.shoulder + 6), (b.shoulderY + b.waistY) / 2 + 6};
        paint(img, segment(shoulder, elbow, sleeve + 2.8), shade(c, 0.55));
        paint(img, segment(shoulder, elbow, sleeve), c);
        if (cut == Cut::Coat || cut == Cut::Armour) {
            Point hand = handOf(b, side);
            // The cuff ends 70% of the way from elbow to hand, which leaves the hand of the base
            // in view.
            Point cuff{elbow.x + (hand.x - elbow.x) * 0.7, elbow.y + (hand.y - elbow.y) * 0.7};
            paint(img, segment(elbow, cuff, sleeve + 1.4), shade(c, 0.55));
            paint(img, segment(elbow, cuff, sleeve - 1.4), c);
        }
    }
    Shape body = torsoShape(b, 1.5);
    if (cut == Cut::Dress || cut == Cut::Gala || cut == Cut::Coat) {
        // On a full figure a coat ends 70 pixels above the bottom and a dress or gala gown 30, so
        // the shoes stay visible. On a half figure the skirt runs out of the cell.
        double hem = b.full ? b.bottom - (cut == Cut::Coat ? 70 : 30) : b.bottom;
        Shape skirt = polygon({{b.cx - b.waist - 1, b.waistY - 2}, {b.cx + b.waist + 1, b.waistY - 2},
                               {b.cx + b.hip + 18, hem}, {b.cx - b.hip - 18, hem}});
        // Joined before painting, so that a single rim and a single gradient run over both and no
        // seam shows at the waist.
        body = unite(body, skirt);
    }
    // Dress and gala are left out, since their skirts cover the legs; a coat is open enough at the
    // bottom to need trousers.
    if (b.full && (cut == Cut::Shirt || cut == Cut::Armour || cut == Cut::Rags || cut == Cut::Coat)) {
        Rgba trousers = cut == Cut::Armour ? Rgba{90, 92, 104, 255} : mix(shade(c, 0.5), {50, 60, 90, 255}, 0.5);
        for (int side : {-1, 1}) {
            Point hip{b.cx + side * b.hip * 0.5, b.hipY - 4};
            Point ankle{b.cx + side * b.hip * 0.55, b.bottom - 22};
            paint(img, segment(hip, ankle, 17.4), shade(trousers, 0.55));
            paint(img, segment(hip, ankle, 15), trousers);
        }
    }
    if (b.full)
        for (int side : {-1, 1}) {
            double x = b.cx + side * b.hip * 0.55;
            outlined(img, roundRect(x - 9 + side * 2, b.bottom - 20, 18, 12, 5), {70, 50, 40, 255});
        }
    if (cut == Cut::Rags) {
        // A torn hem.
        std::vector<Point> teeth;
        double y = b.full ? b.hipY + 8 : b.bottom - 6;
        // Nine points across the hips, in turn at 0 and 9 pixels down, make the teeth. The two
        // points after the loop close the strip 12 pixels higher, where it overlaps the garment.
        for (int i = 0; i <= 8; ++i) teeth.push_back({b.cx - b.hip - 2 + i * (b.hip * 2 + 4) / 8, y + (i % 2 ? 9 : 0)});
        teeth.push_back({b.cx + b.hip + 2, y - 12});
        teeth.push_back({b.cx - b.hip - 2, y - 12});
        body = unite(body, polygon(teeth));
    }
    paint(img, grown(body, 1.4), shade(c, 0.55));
    // The shading runs from shoulders to the bottom of the cell whatever the cut, so all garments
    // of a figure are lit alike.
    paintGradient(img, body, shade(c, 1.08), shade(c, 0.85), b.shoulderY, b.bottom);
    // The neckline shows the skin of the base below.
    Shape neckline = cut == Cut::Armour ? roundRect(b.cx - 9, b.shoulderY - 12, 18, 14, 6)
                                        : polygon({{b.cx - 11, b.shoulderY - 6}, {b.cx + 11, b.shoulderY - 6},
                                                   {b.cx, b.shoulderY + (cut == Cut::Dress || cut == Cut::Gala ? 16 : 10)}});
    // Must follow the painting of the body, which would fill the opening again, and precede the
    // trimmings, so that collars and the gala edging can lie over it.
    erase(img, neckline);
    switch (cut) {
    case Cut::Shirt:
        paint(img, polygon({{b.cx - 12, b.shoulderY - 6}, {b.cx - 2, b.shoulderY + 10}, {b.cx - 14, b.shoulderY + 6}}), trim);
        paint(img, polygon({{b.cx + 12, b.shoulderY - 6}, {b.cx + 2, b.shoulderY + 10}, {b.cx + 14, b.shoulderY + 6}}), trim);
        // Four buttons, 18 pixels apart, at 20, 38, 56 and 74 below the shoulders.
        for (int i = 0; i < 4; ++i) paint(img, circle(b.cx, b.shoulderY + 20 + i * 18, 1.8), shade(c, 0.6));
        break;
    case Cut::Dress:
        paint(img, segment({b.cx - b.waist, b.waistY - 2}, {b.cx + b.waist, b.waistY - 2}, 4), trim);
        for (int i = 0; i < 3; ++i) paint(img, circle(b.cx - 14 + i * 14, b.waistY + 30, 3), withAlpha(trim, 160));
        break;
    case Cut::Armour:
        // Shoulder plates go on after the body and sleeves and hide the place where they meet.
        for (int side : {-1, 1}) outlined(img, ellipse(b.cx + side * (b.shoulder - 2), b.shoulderY + 6, 15, 10), {176, 182, 194, 255});
        paint(img, roundRect(b.cx - b.waist, b.waistY - 6, b.waist * 2, 8, 2), {110, 76, 46, 255});
        paint(img, roundRect(b.cx - 5, b.waistY - 7, 10, 10, 2), {220, 190, 90, 255});
        paint(img, segment({b.cx, b.shoulderY + 12}, {b.cx, b.waistY - 14}, 2), withAlpha({255, 255, 255, 255}, 80));
        break;
    case Cut::Rags:
        paint(img, roundRect(b.cx + 6, b.shoulderY + 40, 16, 14, 2), {156, 130, 90, 255});
        paint(img, roundRect(b.cx - 24, b.waistY - 20, 14, 12, 2), {104, 80, 56, 255});
        paint(img, segment({b.cx - b.waist, b.waistY}, {b.cx + b.waist, b.waistY - 3}, 3), {90, 70, 46, 255});
        break;
    case Cut::Gala:
        // The same triangle as the erased neckline, so the gold line follows the edge of the
        // opening.
        paint(img, outline(polygon({{b.cx - 11, b.shoulderY - 6}, {b.cx + 11, b.shoulderY - 6}, {b.cx, b.shoulderY + 16}}), 2),
              trim);
        paint(img, segment({b.cx - b.waist, b.waistY}, {b.cx + b.waist, b.waistY}, 3), trim);
        paint(img, circle(b.cx, b.shoulderY + 22, 3.5), {200, 230, 255, 255});
        break;
    case Cut::Coat:
        paint(img, segment({b.cx, b.shoulderY + 10}, {b.cx, b.bottom}, 2), shade(c, 0.6));
        for (int i = 0; i < 3; ++i) paint(img, circle(b.cx + 6, b.shoulderY + 26 + i * 24, 2.2), trim);
        paint(img, roundRect(b.cx - b.waist - 2, b.waistY - 4, b.waist * 2 + 4, 6, 2), shade(c, 0.6));
        break;
    }
    if (contains(l.detail, "Blood"))
        for (int i = 0; i < 5; ++i) {
            // Five spots, each with a hash of its own. Separate bits of it give the place and the
            // size: x from -20 to 19 off the centre, y from 20 to 99 below the shoulders, radius
            // from 2 to 5.
            uint64_t s = hash64(l.name + std::to_string(i));
            paint(img, circle(b.cx - 20 + double(s % 40), b.shoulderY + 20 + double((s >> 8) % 80), 2 + double((s >> 16) % 4)),
                  {150, 20, 24, 230});
        }
}

void drawHair(Image& img, const LayerName& l, const Body& b) {
    // "Hair2" -> style 2; the colour follows the style, so each choice looks its own.
    int style = 1;
    // Just the last character counts, and a name without a digit at the end keeps style 1.
    if (!l.name.empty() && std::isdigit(static_cast<unsigned char>(l.name.back()))) style = l.name.back() - '0';
    static const Rgba byStyle[] = {{92, 58, 36, 255}, {226, 190, 110, 255}, {36, 30, 34, 255}, {168, 72, 40, 255}};
    // Colours repeat after 4 styles and cuts after 3, so Hair1 and Hair5 share a colour but not a
    // cut: Hair5 has colour 0 and cut 2. Adding 4 keeps the index from going negative for a final
    // 0.
    hairCap(img, b, byStyle[(style - 1 + 4) % 4], (style - 1) % 3 + 1, b.female);
}

void drawWeapon(Image& img, const Body& b) {
    Point hand = handOf(b, 1);
    // The blade points up from the hand: from 210 to 60 on a full figure in a 384-pixel cell, from
    // about 250 to 120 on a half one. The lower bound of 10 keeps the tip inside a shorter cell.
    double tip = std::max(10.0, hand.y - (b.full ? 150 : 130));
    Rgba steel{214, 222, 232, 255}, edge{120, 128, 140, 255};
    Shape blade = polygon({{hand.x - 3.5, hand.y - 12}, {hand.x + 3.5, hand.y - 12}, {hand.x + 3.5, tip + 10}, {hand.x, tip},
                           {hand.x - 3.5, tip + 10}});
    paint(img, grown(blade, 1.2), edge);
    paint(img, blade, steel);
    paint(img, segment({hand.x, hand.y - 14}, {hand.x, tip + 10}, 0.8), {255, 255, 255, 200});
    // Guard, grip and pommel come after the blade and cover its lower end.
    paint(img, roundRect(hand.x - 11, hand.y - 14, 22, 5, 2), {180, 140, 60, 255});
    paint(img, roundRect(hand.x - 3, hand.y - 9, 6, 14, 2), {90, 60, 40, 255});
    paint(img, circle(hand.x, hand.y + 7, 3.5), {180, 140, 60, 255});
}

// A creature drawn whole: wolf, otter, mouse, or one of its own from the name.
void drawCreature(Image& img, const std::string& name, int w, int h) {
    // The words are looked for in lower case. Where a name holds several of them, the fur goes by
    // wolf first, then otter, then mouse.
    std::string n = lower(name);
    bool wolf = contains(n, "wolf"), otter = contains(n, "otter"), mouse = contains(n, "mouse");
    Rgba fur = wolf ? Rgba{138, 140, 150, 255} : otter ? Rgba{132, 94, 62, 255} : mouse ? Rgba{170, 160, 160, 255}
                                                                               : mix(colorFor(name), {140, 120, 100, 255}, 0.5);
    Rgba belly = shade(fur, 1.35);
    // Nearly all measures are multiples of size, so the animal scales with its cell. At 128x256
    // the width decides, with 53.76 against 76.8; the creature stands 6 pixels above the bottom.
    double cx = w / 2.0, ground = h - 6.0, size = std::min(w * 0.42, h * 0.3);
    double bodyY = ground - size * 0.9, headY = bodyY - size * 1.05;
    // Tails are drawn ahead of the body, which then covers the end where they join it.
    if (mouse) paint(img, outline(arc(cx + size * 0.9, ground - size * 0.4, size * 0.6, 3, true, 0.9), 0.5), shade(fur, 0.8));
    if (wolf || otter) {
        Shape tail = ellipse(cx + size * 0.75, ground - size * 0.35, size * 0.55, size * 0.18);
        outlined(img, tail, shade(fur, 0.9));
    }
    outlined(img, ellipse(cx, bodyY, size * 0.7, size * 0.9), fur);
    paint(img, ellipse(cx, bodyY + size * 0.15, size * 0.42, size * 0.62), belly);
    for (int side : {-1, 1}) outlined(img, ellipse(cx + side * size * 0.35, ground - size * 0.08, size * 0.22, size * 0.12), shade(fur, 0.85));
    // Ears: tall points for a wolf, small rounds for an otter, big rounds for a mouse.
    for (int side : {-1, 1}) {
        double ex = cx + side * size * 0.42, ey = headY - size * 0.45;
        if (wolf)
            outlined(img, polygon({{ex - size * 0.2, ey + size * 0.2}, {ex + side * size * 0.05, ey - size * 0.45}, {ex + size * 0.2, ey + size * 0.2}}),
                     fur);
        else
            outlined(img, circle(ex, ey, mouse ? size * 0.34 : size * 0.14), fur);
        if (mouse) paint(img, circle(ex, ey, size * 0.2), {236, 180, 186, 255});
    }
    // The head follows the ears and hides their lower edges; snout, nose and eyes then go on top
    // of it.
    outlined(img, ellipse(cx, headY, size * 0.55, size * 0.48), fur);
    double snoutY = headY + size * 0.2;
    outlined(img, ellipse(cx, snoutY, size * (wolf ? 0.3 : 0.24), size * (wolf ? 0.2 : 0.16)), belly);
    paint(img, ellipse(cx, snoutY - size * 0.08, size * 0.08, size * 0.055), {30, 26, 30, 255});
    for (int side : {-1, 1}) {
        double ex = cx + side * size * 0.22, ey = headY - size * 0.08;
        paint(img, circle(ex, ey, size * 0.075), {24, 22, 28, 255});
        paint(img, circle(ex + 1, ey - 1, size * 0.025), {255, 255, 255, 255});
        // Three whiskers a side: they start 2.5 pixels apart and end 5 apart, so they fan out.
        if (otter || mouse)
            for (int k = -1; k <= 1; ++k)
                paint(img, segment({cx + side * size * 0.15, snoutY + k * 2.5}, {cx + side * size * 0.5, snoutY - 3 + k * 5}, 0.8),
                      {60, 50, 46, 200});
    }
}

} // namespace

// Gives one cell with a single layer in it, which pack copies into the atlas. Calls share nothing,
// so layers can be drawn in any order.
Image drawFigureLayer(const LayerName& l, int w, int h, bool fullHeight) {
    Image img(w, h);
    // Returns before bodyOf, as a creature has no figure to fit. The Single case in the switch is
    // therefore not reached and just completes the list of kinds.
    if (l.layer == Layer::Single) {
        drawCreature(img, l.name, w, h);
        return img;
    }
    const std::string& owner = l.owner;
    Body b = bodyOf(owner, w, h, fullHeight);
    switch (l.layer) {
    case Layer::Base: drawBase(img, l, b, owner); break;
    case Layer::Face: drawFace(img, l.detail, b, owner); break;
    case Layer::Clothes: drawClothes(img, l, b); break;
    case Layer::Hair: drawHair(img, l, b); break;
    case Layer::Weapon: drawWeapon(img, b); break;
    case Layer::Single: break;
    }
    return img;
}

} // namespace bookc
