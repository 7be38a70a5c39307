/*
 * Turns a book's meta and characters into pictures and into the lists of sprite names that go with
 * them. For portraits, layers decides which sprites a character has, pack draws each into a cell
 * of a grid, and characterAtlases shares them out between the atlases the character names.
 * characterSpriteNames reads the same list from layers, so names and pictures agree. Cards and
 * covers take their shapes and colours from hashes of the card or book name, so the same input
 * gives the same picture again.
 */
#include "tools/bookc/Art.h"

#include "tools/bookc/ArtFigures.h"
#include "tools/bookc/ArtStyle.h"

#include "tools/bookc/Compiler.h"
#include "tools/bookc/Ids.h"
#include "tools/bookc/Linter.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace bookc {
namespace {

// These words become part of the sprite names as they stand. drawFace tests for the first four;
// "Standart" reaches its last branch, the calm face.
const char* const kEmotions[] = {"Angry", "Happy", "Sad", "Surprised", "Standart"};

// The first layer of a name stays and later ones are dropped, with the order kept. The clothes
// list relies on this: a custom count of 3 with the wardrobe on gives 0, 1, 2 and then 0 to 4, of
// which 3 and 4 are added.
void addUnique(std::vector<LayerName>& list, LayerName layer) {
    for (auto& l : list)
        if (l.name == layer.name) return;
    list.push_back(std::move(layer));
}

// Builds names as prefix, figure, race and part: with the prefix "P_" the hero has "P_Main_Base"
// and, for a race "White", "P_Main_White_Base". Each race brings its base, faces and hair; clothes
// and the weapon follow once per figure. The order matters, since pack fills its cells by it and
// characterAtlases takes the first entry as the base to repeat.
std::vector<LayerName> layers(const Book& book, const Character& c) {
    std::vector<LayerName> out;
    // An atlas text of under three characters counts as none, unless the character is a "Sec_"
    // one.
    if (c.atlas.size() < 3 && !contains(c.base, "Sec_")) return out;
    if (contains(c.base, "Sec_")) return {{c.base, Layer::Single, "", c.base}};
    std::string prefix = metaValueOf(book, "SpritePrefix").get<std::string>();
    bool hero = c.base == "Main";
    std::vector<std::string> names{c.base};
    // The empty race stands for the names without a race part. Characters other than the hero have
    // just this one.
    std::vector<std::string> races{""};
    if (hero) {
        // The two gendered figures replace "Main", which then gets no sprites of its own.
        if (metaValueOf(book, "MainHeroHasDifferentGenders") == json(true))
            names = {"MainMale", "MainFemale"};
        for (auto& r : metaValueOf(book, "RacesList"))
            races.push_back(r.get<std::string>() + "_");
    }
    // Clothes: the names the cloth numbers index, and for the hero of a wardrobe book the
    // numbers themselves (the wardrobe and look chooser draw by number).
    std::vector<std::string> clothes = clothesNames(book);
    if (hero) {
        int custom = metaValueOf(book, "CustomClothesCount").get<int>();
        // A count of 2 gives Standart1, Standart1_Blood, Standart2 and Standart2_Blood in such a
        // book, and the plain numbers 0 and 1 in the others.
        if (contains(book.id, "Zozizoze_"))
            for (int n = 0; n < custom; ++n) {
                clothes.push_back("Standart" + std::to_string(n + 1));
                clothes.push_back("Standart" + std::to_string(n + 1) + "_Blood");
            }
        else
            for (int n = 0; n < custom; ++n)
                clothes.push_back(std::to_string(n));
        if (metaValueOf(book, "WardrobeEnabled") == json(true))
            for (int n = 0; n < 5; ++n)
                clothes.push_back(std::to_string(n));
    }
    int hair = hero ? metaValueOf(book, "CustomHairCount").get<int>() : 0;
    bool splitHair = hero && metaValueOf(book, "MainHeroHasSplittedHairSprite") == json(true);
    bool weapon = c.weapon || (hero && metaValueOf(book, "ExceptionsWeaponLayer") == json(true));
    // Without any hair layer to lay on top, the base must draw the hair itself or the figure would
    // be bald.
    bool ownHair = hair <= 0 && !splitHair;
    for (auto& n : names) {
        std::string p = prefix + n + "_";
        for (auto& r : races) {
            addUnique(out, {p + r + "Base", Layer::Base, r, n, ownHair});
            for (auto* e : kEmotions)
                addUnique(out, {p + r + "Emotions_" + e, Layer::Face, e, n});
            // Hair is numbered from 1, so a count of 2 gives Hair1 and Hair2. The single
            // unnumbered "Hair" appears when the count is zero and the split flag is set.
            for (int k = 1; k <= hair; ++k)
                addUnique(out, {p + r + "Hair" + std::to_string(k), Layer::Hair, "", n});
            if (hair <= 0 && splitHair) addUnique(out, {p + r + "Hair", Layer::Hair, "", n});
        }
        // Clothes and the weapon carry no race in their names, so one picture serves all races and
        // they stay outside the race loop.
        for (auto& cl : clothes)
            addUnique(out, {p + cl, Layer::Clothes, cl, n});
        if (weapon) addUnique(out, {p + "Weapon", Layer::Weapon, "", n});
    }
    return out;
}

// Lays equal cells out in a grid that comes out roughly square. Ten layers of 128x256 give the
// root of 10 * 256 / 128, about 4.47, so 5 columns, and 2 rows: a picture of 640x512. An empty
// list still yields one blank cell, so the image has a size.
Atlas pack(const std::string& name, const std::vector<LayerName>& list, int w, int h, bool fullHeight) {
    Atlas atlas;
    atlas.name = name;
    int count = static_cast<int>(list.size());
    int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(double(count) * h / w))));
    int rows = (count + columns - 1) / columns;
    atlas.image = Image(columns * w, std::max(1, rows) * h);
    for (int i = 0; i < count; ++i) {
        int x = (i % columns) * w, y = (i / columns) * h;
        atlas.image.blit(drawFigureLayer(list[i], w, h, fullHeight), x, y);
        atlas.sprites.push_back({list[i].name, x, y, w, h, 0.5, 0.0});
    }
    return atlas;
}

} // namespace

std::vector<std::string> characterSpriteNames(const Book& book, const Character& character) {
    std::vector<std::string> out;
    for (auto& l : layers(book, character))
        out.push_back(l.name);
    return out;
}

std::vector<Atlas> characterAtlases(const Book& book, const Character& c) {
    std::vector<std::string> names;
    // Empty pieces are dropped, so "a,,b" names two atlases.
    for (auto& n : split(c.atlas, ','))
        if (!n.empty()) names.push_back(n);
    auto list = layers(book, c);
    if (names.empty() || list.empty()) return {};
    int w = 128, h = book.fullHeightPortraits ? 384 : 256;
    bool full = book.fullHeightPortraits;
    if (names.size() == 1) return {pack(names[0], list, w, h, full)};
    // Two or more atlases: later clothes and the weapon move to the later atlases, and each
    // later atlas repeats the first base layer.
    std::vector<std::vector<LayerName>> parts(names.size());
    std::vector<LayerName> movable;
    for (auto& l : list)
        (l.layer == Layer::Clothes || l.layer == Layer::Weapon ? movable : parts[0]).push_back(l);
    // The first atlas keeps the first half, rounded up, and the rest goes round the later ones.
    // With 5 movable layers and 3 atlases keep is 3: layers 0 to 2 stay, 3 goes to the second
    // atlas and 4 to the third. The single-name case has returned above, so the divisor is at
    // least 1.
    size_t keep = (movable.size() + 1) / 2;
    for (size_t i = 0; i < movable.size(); ++i) {
        size_t target = i < keep ? 0 : 1 + (i - keep) % (names.size() - 1);
        parts[target].push_back(movable[i]);
    }
    std::vector<Atlas> out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && !parts[0].empty()) {
            // The copy keeps its name, which is what makes it a duplicate; the changed detail
            // makes skinOf pick another skin tone.
            LayerName copy = parts[0].front();
            copy.detail = "White_"; // a visibly different copy: the reader must keep the first
            parts[i].insert(parts[i].begin(), copy);
        }
        out.push_back(pack(names[i], parts[i], w, h, full));
    }
    return out;
}

// The preview is a third of the full size. Colour and star come from the card's name alone, so
// both sizes show the same emblem.
Image cardPicture(const std::string& card, bool preview) {
    int w = preview ? 40 : 120, h = preview ? 60 : 180;
    Rgba c = colorFor(card);
    Image img(w, h);
    double line = preview ? 1.5 : 3;
    framedPanel(img, 0.5, preview ? 4 : 10, line, {236, 210, 140, 255}, shade(c, 1.2), shade(c, 0.5));
    // An emblem of its own: a star with as many points as the card's hash says.
    int points = 5 + int(hash64(card) % 3);
    std::vector<Point> star;
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.3;
    // Outer and inner corners take turns, beginning straight up. A star of 5 points has 10
    // corners, 36 degrees apart; on a full card they lie 36 and 16.2 pixels from the centre.
    for (int i = 0; i < points * 2; ++i) {
        double a = M_PI * i / points, rr = i % 2 ? r * 0.45 : r;
        star.push_back({cx + rr * std::sin(a), cy - rr * std::cos(a)});
    }
    paint(img, circle(cx, cy, r * 1.2), withAlpha({255, 255, 255, 255}, 50));
    paint(img, polygon(star), {250, 232, 170, 255});
    return img;
}

namespace {

// The place a book's cover shows: its intro location, else its first pictured one.
const Location* coverLocation(const Book& book) {
    const MetaValue* intro = book.metaValue("IntroLocation");
    const int introId = intro ? std::atoi(intro->raw.c_str()) : -1;
    const Location* first = nullptr;
    for (const Location& l : book.locations) {
        // An intro location without a picture is passed over too, and the first pictured one takes
        // its place. The result is null when no location has a picture.
        if (l.sprite.empty()) continue;
        if (l.id == introId) return &l;
        if (!first) first = &l;
    }
    return first;
}

// The middle of a picture at the target's shape, scaled to it (bilinear).
Image cropScaled(const Image& source, int width, int height) {
    const double aspect = double(width) / height;
    double cw = source.width(), ch = source.height();
    // One side is kept whole and the other cut to the target's shape. A 200x100 source for a
    // square target keeps 100x100, starting at x 50.
    if (cw / ch > aspect) cw = ch * aspect; else ch = cw / aspect;
    const double x0 = (source.width() - cw) / 2, y0 = (source.height() - ch) / 2;
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The halves line up pixel centres rather than corners: at half size, target pixel 0
            // reads from 0.5, an even blend of source pixels 0 and 1. The clamp keeps the
            // outermost samples inside the source.
            const double sx = std::clamp(x0 + (x + 0.5) * cw / width - 0.5, 0.0, source.width() - 1.0);
            const double sy = std::clamp(y0 + (y + 0.5) * ch / height - 0.5, 0.0, source.height() - 1.0);
            const int ix = int(sx), iy = int(sy);
            const int jx = std::min(ix + 1, source.width() - 1), jy = std::min(iy + 1, source.height() - 1);
            const double fx = sx - ix, fy = sy - iy;
            const Rgba a = source.at(ix, iy), b = source.at(jx, iy), c = source.at(ix, jy), d = source.at(jx, jy);
            auto lerp = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t t) {
                // The four weights add up to 1, so the rounded value cannot leave the range of a
                // byte.
                return uint8_t(std::lround((p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + t * fx) * fy));
            };
            out.set(x, y, {lerp(a.r, b.r, c.r, d.r), lerp(a.g, b.g, c.g, d.g), lerp(a.b, b.b, c.b, d.b), 255});
        }
    return out;
}

} // namespace

// A cover of the book's own: the scene of its intro location at the cover's shape, tinted
// with the book's palette, a soft glow of its accent and a darker lower third where the
// game writes the title; the card's frame is the interface's.
Image coverPicture(const Book& book, int width, int height, const std::string&) {
    Palette p = paletteOf(book.id);
    Image img(width, height);
    if (const Location* place = coverLocation(book)) {
        img = cropScaled(locationBackground(*place), width, height);
    } else {
        // A book with no pictured location gets a plain gradient in its palette; the tint and the
        // darkening below apply to it as well.
        img.verticalGradient(shade(p.accent, 1.2), p.deep);
    }
    // The glow sits between 0.3 and just under 0.7 of the width, by the book's hash; a remainder
    // of 50 puts it in the middle.
    const double cx = width * (0.3 + 0.4 * double(hash64(book.id) % 100) / 100.0), cy = height * 0.32;
    const double glowRadius = std::min(width, height) * 0.55;
    for (int y = 0; y < height; ++y) {
        // Zero down to 55% of the height and 1 at the bottom edge. Its square is used below, so
        // the shade sets in softly: at 77.5% t is 0.5 and darkens by about 0.21.
        const double t = std::clamp((double(y) / height - 0.55) / 0.45, 0.0, 1.0);
        for (int x = 0; x < width; ++x) {
            Rgba c = img.at(x, y);
            auto towards = [](uint8_t v, uint8_t to, double k) { return uint8_t(std::lround(v * (1 - k) + to * k)); };
            // The book's own hue over its scene, strongest in a soft glow.
            const double g = std::max(0.0, 1 - std::hypot(x - cx, y - cy) / glowRadius);
            // From 0.18 outside the glow to 0.48 at its centre.
            const double tint = 0.18 + 0.3 * g * g;
            c = {towards(c.r, p.glow.r, tint), towards(c.g, p.glow.g, tint), towards(c.b, p.glow.b, tint), 255};
            // Measured in fractions of each side, so it follows the cover's shape: 0.5 at the
            // middle of an edge and about 0.71 in a corner, which adds some 0.23 of darkness
            // there.
            const double edge = std::hypot((x - width / 2.0) / width, (y - height / 2.0) / height);
            // The cap leaves at least 15% of the scene visible, even in the bottom corners.
            const double dark = std::min(0.85, t * t * 0.85 + std::max(0.0, edge - 0.45) * 0.9);
            img.set(x, y, {towards(c.r, 14, dark), towards(c.g, 11, dark), towards(c.b, 28, dark), 255});
        }
    }
    return img;
}

// Lists the pictures by group: choice buttons, resource plates, change popups, then the fixed
// ones. Books differ by their currencies, by having karma or not, and by the extra "blocked"
// button state.
std::vector<std::string> skinSpritePaths(const Book& book) {
    std::vector<std::string> out;
    std::vector<std::string> states{"idle", "pressed", "released"};
    if (contains(book.id, "Zozizoze_")) states.insert(states.begin(), "blocked");
    json order = metaValueOf(book, "CurrenciesInOrderOfUI");
    std::vector<std::string> currencies; // L: without the first two
    // An order of two or fewer entries leaves the list empty, and the book then has the default
    // buttons alone.
    for (size_t i = 2; i < order.size(); ++i)
        currencies.push_back(order[i]);
    std::string karma = metaValueOf(book, "KarmaCurrency").get<std::string>();
    // Both an empty text and "-" mean that the book has no karma.
    bool hasKarma = !karma.empty() && karma != "-";
    for (auto& s : states)
        out.push_back("/Choice/ChoiceButtons/default/btn_" + s + ".png");
    for (auto& cur : currencies) {
        // Karma's options have their faces too; its counter is the mood plate below.
        for (auto& s : states)
            out.push_back("/Choice/ChoiceButtons/" + cur + "/btn_" + s + ".png");
        if (!(hasKarma && cur == karma)) out.push_back("/Others/RecourcesPlates/resources_" + cur + "_plate.png");
    }
    if (hasKarma)
        for (const char* s : {"bad", "normal", "good"})
            out.push_back("/Others/RecourcesPlates/" + lower(karma) + "/dynamic_" + s + ".png");
    // Karma is not left out here: a change of it has a popup like the other currencies.
    for (auto& cur : currencies)
        out.push_back("/Others/ChangingResourcesPopups/changing_" + cur + "_popup.png");
    for (const char* c : {"red", "green", "purple", "yellow", "blue", "premium"})
        out.push_back(std::string("/CharacterPlates/") + c + "_character_plate.png");
    for (int n : {2, 3, 4})
        out.push_back("/Choice/ChoiceBackgrounds/choice_" + std::to_string(n) + "_variants_background.png");
    for (const char* p :
         {"/Choice/Frames/blocked_choice_frame_idle.png", "/Choice/Timer/choice_timer_background.png",
          "/Choice/Lock/choice_lock.png", "/Others/ConsequensesIcon/consequences_icon.png",
          "/Others/MessagePopups/message_popup_background.png", "/Others/Wardrobe/text_plate.png",
          "/Others/Wardrobe/price_plate.png", "/Others/InputField/input_bar_background.png"})
        out.push_back(p);
    for (const char* t : {"character_name", "small_text", "medium_text", "big_text", "huge_text"})
        out.push_back(std::string("/TextPlates/") + t + "_plate.png");
    return out;
}

} // namespace bookc
