// Location backgrounds: layered scenes without text, their kind read from the sprite name
// (forest, village, cave, tower, water, indoors), their light and colours from its hash.
#include "tools/bookc/Art.h"
#include "tools/bookc/ArtStyle.h"
#include "tools/bookc/Ids.h"
#include "tools/bookc/TextUtil.h"

#include <cmath>

namespace bookc {
namespace {

// The scenes below place things by plain numbers chosen for this size (135 is the middle, 480 the
// bottom), so changing it means revising them too.
constexpr int kW = 270, kH = 480;

enum class Scene { Forest, Village, Cave, Tower, Water, Indoors };

// Groups are tried from top to bottom and the first hit wins: "CaveBridge" is a Cave and
// "TownHouse" a Village. Words match anywhere in the name, even inside another word ("determine"
// holds "mine"), so take care when adding short ones. A name without a match becomes a Forest.
Scene sceneOf(const std::string& name) {
    std::string n = lower(name);
    for (const char* w : {"cave", "mine", "tunnel", "dungeon"})
        if (contains(n, w)) return Scene::Cave;
    for (const char* w : {"dock", "river", "rapid", "lake", "sea", "shore", "harbour", "bridge"})
        if (contains(n, w)) return Scene::Water;
    for (const char* w : {"village", "town", "city", "street", "square"})
        if (contains(n, w)) return Scene::Village;
    if (contains(n, "tower") || contains(n, "castle")) return Scene::Tower;
    for (const char* w : {"counter", "shelf", "workshop", "shop", "room", "hall", "kitchen", "inn", "house", "window", "box", "toy"})
        if (contains(n, w)) return Scene::Indoors;
    return Scene::Forest;
}

// The night flag does more than pick colours: it switches the sun to a moon with stars, darkens
// scenery through dim and lights windows.
struct Sky {
    Rgba top, horizon, sun;
    bool night;
};

// The two lowest bits of the hash choose the light, so one sprite name keeps the same time of day
// on each run.
Sky skyOf(uint64_t h) {
    switch (h % 4) {
    case 0: return {{92, 150, 214, 255}, {196, 226, 240, 255}, {255, 246, 210, 255}, false};   // day
    case 1: return {{70, 96, 170, 255}, {250, 196, 140, 255}, {255, 224, 150, 255}, false};    // golden hour
    case 2: return {{44, 40, 96, 255}, {222, 128, 120, 255}, {255, 190, 140, 255}, false};     // dusk
    default: return {{14, 20, 48, 255}, {52, 70, 120, 255}, {236, 236, 220, 255}, true};      // night
    }
}

// Rolling hills along a baseline, `amp` high, as one polygon down to the picture's bottom.
Shape hills(double base, double amp, double phase, double waves) {
    std::vector<Point> p{{-2, double(kH) + 2}};
    // The first term lifts the crest by 0.2 to 1.0 of amp and the second shifts it by up to a
    // quarter of amp either way. For base 300 and amp 60 the crest therefore stays between y 225
    // and y 303.
    for (int x = -2; x <= kW + 2; x += 6)
        p.push_back({double(x), base - amp * (0.6 + 0.4 * std::sin(phase + x * waves * 2 * M_PI / kW)) -
                                    amp * 0.25 * std::sin(phase * 2.3 + x * 0.05)});
    p.push_back({double(kW) + 2, double(kH) + 2});
    return polygon(std::move(p));
}

// x and ground mark the foot of the trunk. The three tiers overlap and go from top to bottom, each
// wider, lighter and painted over the one above. For h = 100 they span heights 100 to 39, 78 to 27
// and 56 to 15, with half widths 18, 25 and 32.
void pine(Image& img, double x, double ground, double h, Rgba c) {
    paint(img, segment({x, ground}, {x, ground - h * 0.2}, h * 0.06), shade(c, 0.5));
    for (int i = 0; i < 3; ++i) {
        double top = ground - h + i * h * 0.22, bottom = ground - h * 0.15 - (2 - i) * h * 0.12;
        double half = h * (0.18 + i * 0.07);
        paint(img, polygon({{x, top}, {x + half, bottom}, {x - half, bottom}}), shade(c, 0.9 + i * 0.08));
    }
}

// The trunk reaches 0.45 h and the main crown starts at 0.35 h, so painting the crown second hides
// the joint. The crown ends at 0.95 h, a little below the nominal height.
void roundTree(Image& img, double x, double ground, double h, Rgba c) {
    paint(img, segment({x, ground}, {x, ground - h * 0.45}, h * 0.08), {96, 66, 44, 255});
    paint(img, circle(x, ground - h * 0.65, h * 0.3), c);
    paint(img, circle(x - h * 0.15, ground - h * 0.55, h * 0.2), shade(c, 0.85));
    paint(img, circle(x + h * 0.1, ground - h * 0.75, h * 0.16), shade(c, 1.12));
}

// x is the left wall and ground the foot; h is the wall height alone. The roof adds 0.55 w on top,
// so w = 40 and h = 40 give a house 62 high, with eaves 4.8 past each wall.
void house(Image& img, double x, double ground, double w, double h, Rgba wall, Rgba roof, bool lit) {
    paint(img, roundRect(x, ground - h, w, h, 1.5), wall);
    paint(img, polygon({{x - w * 0.12, ground - h + 1}, {x + w / 2, ground - h - w * 0.55}, {x + w * 1.12, ground - h + 1}}),
          roof);
    Rgba window = lit ? Rgba{255, 214, 120, 255} : Rgba{70, 80, 100, 255};
    paint(img, roundRect(x + w * 0.2, ground - h * 0.7, w * 0.22, h * 0.25, 1), window);
    paint(img, roundRect(x + w * 0.58, ground - h * 0.55, w * 0.22, h * 0.55, 1.5), shade(wall, 0.6));
}

// Fills the whole picture, so it must run before any scenery is painted.
void skyAndLight(Image& img, const Sky& sky, uint64_t h) {
    img.verticalGradient(sky.top, sky.horizon);
    // The centre falls within x 50 to 219 and y 70 to 129, which keeps even the widest glow,
    // radius 40, inside the picture.
    double sx = 50 + double(h % 170), sy = 70 + double((h >> 8) % 60);
    if (sky.night) {
        for (int i = 0; i < 40; ++i) {
            // Each star has its own hash, and different bits of it give place, size and
            // brightness. Alpha stays within 120 to 239, so the cast to a byte loses nothing.
            uint64_t s = hash64(std::to_string(h) + "/star" + std::to_string(i));
            paint(img, circle(double(s % kW), double((s >> 12) % 260), 0.6 + double((s >> 24) % 10) / 10),
                  {255, 255, 240, static_cast<uint8_t>(120 + (s >> 30) % 120)});
        }
        paint(img, circle(sx, sy, 16), sky.sun);
        paint(img, circle(sx + 7, sy - 4, 14), sky.top); // a crescent
    } else {
        // Six faint discs with radii 40 down to 20 lie on top of each other, so the glow grows
        // stronger toward the sun.
        for (int r = 40; r > 18; r -= 4)
            paint(img, circle(sx, sy, r), withAlpha(sky.sun, 18));
        paint(img, circle(sx, sy, 18), sky.sun);
        for (int i = 0; i < 3; ++i) {
            double cx = double((h >> (10 + i * 7)) % kW), cy = 40 + i * 45.0;
            Rgba cloud{255, 255, 255, 150};
            // The ellipses are joined into one shape first. Painted one by one, the
            // half-transparent white would show brighter where they overlap.
            paint(img, unite(unite(ellipse(cx, cy, 30, 9), ellipse(cx - 16, cy + 2, 18, 7)), ellipse(cx + 12, cy - 5, 16, 9)),
                  cloud);
        }
    }
}

// Scenery colours go through here so that they fit the sky; by day they pass unchanged. Lit
// windows skip it to stay bright at night.
Rgba dim(Rgba c, const Sky& sky) { return sky.night ? mix(shade(c, 0.45), {30, 40, 80, 255}, 0.25) : c; }

// Painted from back to front: far hill, pines, middle hill, round trees, near hill, flowers.
// Changing the order would put distant things over near ones.
void forest(Image& img, const Sky& sky, uint64_t h) {
    double ph = double(h % 100) / 10;
    paint(img, hills(300, 60, ph, 1.2), dim({120, 160, 150, 255}, sky));
    // Pines stand 32 apart with a shift of 0 to 11, and are 70 to 99 high. Shifting the hash by i
    // gives neighbours different values.
    for (int i = 0; i < 9; ++i)
        pine(img, 10 + i * 32 + double((h >> i) % 12), 318, 70 + double((h >> (i + 3)) % 30), dim({58, 104, 84, 255}, sky));
    paint(img, hills(360, 40, ph + 2, 0.8), dim({84, 142, 76, 255}, sky));
    for (int i = 0; i < 4; ++i)
        roundTree(img, 20 + i * 76 + double((h >> (i * 3)) % 20), 384 + (i % 2) * 10, 120 + (i % 2) * 30,
                  dim({64, 128, 64, 255}, sky));
    paint(img, hills(430, 25, ph + 4, 0.6), dim({104, 160, 80, 255}, sky));
    for (int i = 0; i < 18; ++i) {
        // Flowers keep to y 440 to 475, below the lowest crest of the near hill (about 431), so
        // none floats above the ground.
        uint64_t s = hash64(std::to_string(h) + "/flower" + std::to_string(i));
        paint(img, circle(double(s % kW), 440 + double((s >> 10) % 36), 2),
              dim(i % 3 == 0 ? Rgba{250, 240, 160, 255} : i % 3 == 1 ? Rgba{240, 170, 190, 255} : Rgba{255, 255, 255, 255}, sky));
    }
}

void village(Image& img, const Sky& sky, uint64_t h) {
    double ph = double(h % 100) / 10;
    paint(img, hills(320, 50, ph, 1.0), dim({130, 168, 140, 255}, sky));
    const Rgba roofs[] = {{170, 70, 56, 255}, {120, 80, 60, 255}, {70, 90, 130, 255}, {150, 100, 60, 255}};
    for (int i = 0; i < 5; ++i) {
        // Walls are 40 to 53 wide and houses start every 54, so walls never overlap, though eaves
        // may. By day every other house has a lit window, at night all of them.
        double w = 40 + double((h >> (i * 5)) % 14);
        house(img, 4 + i * 54, 372 - (i % 2) * 8, w, 40 + double((h >> (i * 4)) % 18), dim({226, 206, 170, 255}, sky),
              dim(roofs[i % 4], sky), sky.night || i % 2 == 0);
    }
    paint(img, polygon({{0, 372}, {kW, 372}, {kW, kH}, {0, kH}}), dim({150, 176, 100, 255}, sky));
    // The road widens from 50 at the houses to 190 at the bottom edge, which gives the depth. It
    // has to follow the grass, which would cover it.
    paint(img, polygon({{110, 372}, {160, 372}, {230, kH}, {40, kH}}), dim({200, 180, 140, 255}, sky));
    roundTree(img, 28, 420, 110, dim({70, 130, 70, 255}, sky));
    roundTree(img, 246, 430, 120, dim({60, 118, 64, 255}, sky));
}

void tower(Image& img, const Sky& sky, uint64_t h) {
    double ph = double(h % 100) / 10;
    paint(img, hills(330, 50, ph, 1.1), dim({110, 140, 150, 255}, sky));
    Rgba stone = dim({150, 146, 156, 255}, sky);
    paint(img, polygon({{150, 150}, {200, 150}, {206, 380}, {144, 380}}), stone);
    paint(img, polygon({{140, 152}, {175, 96}, {210, 152}}), dim({110, 60, 80, 255}, sky));
    for (int i = 0; i < 3; ++i)
        paint(img, roundRect(169, 190 + i * 60, 12, 22, 6), sky.night ? Rgba{255, 210, 120, 255} : shade(stone, 0.5));
    // Comes after the tower, so it hides the straight foot wherever the hill rises above y 380.
    paint(img, hills(400, 40, ph + 3, 0.7), dim({90, 130, 80, 255}, sky));
    for (int i = 0; i < 5; ++i) pine(img, 12 + i * 62, 430, 90, dim({50, 90, 70, 255}, sky));
}

// Wild water gets greyer colours, stronger waves and rocks; calm water gets a pier and a raft
// instead.
void water(Image& img, const Sky& sky, uint64_t h, bool wild) {
    double ph = double(h % 100) / 10;
    paint(img, hills(270, 45, ph, 1.3), dim({110, 150, 140, 255}, sky));
    for (int i = 0; i < 8; ++i) pine(img, 8 + i * 36, 282, 54, dim({60, 100, 84, 255}, sky));
    Rgba deep = wild ? Rgba{70, 90, 96, 255} : Rgba{60, 110, 150, 255};
    Rgba near = wild ? Rgba{110, 130, 130, 255} : Rgba{90, 150, 190, 255};
    // The water starts at y 278, over the feet of the pines at 282, so they seem to stand at the
    // waterline. The shape runs past the sides and bottom to keep its edges out of the picture.
    paintGradient(img, roundRect(-4, 278, kW + 8, kH - 270, 0), dim(deep, sky), dim(near, sky), 278, kH);
    for (int i = 0; i < 26; ++i) {
        uint64_t s = hash64(std::to_string(h) + "/wave" + std::to_string(i));
        double x = double(s % kW), y = 290 + double((s >> 10) % 180), l = 10 + double((s >> 20) % 20);
        paint(img, segment({x, y}, {x + l, y}, wild ? 2.5 : 1.5), {255, 255, 255, static_cast<uint8_t>(wild ? 150 : 90)});
    }
    if (wild) {
        for (int i = 0; i < 5; ++i) {
            double x = 20 + i * 58, y = 340 + (i % 2) * 60;
            paint(img, ellipse(x, y, 22, 12), dim({90, 84, 80, 255}, sky));
            paint(img, ellipse(x - 4, y - 4, 14, 6), dim({130, 124, 116, 255}, sky));
        }
    } else {
        Rgba wood = dim({140, 100, 64, 255}, sky);
        paint(img, polygon({{0, 380}, {170, 400}, {170, 416}, {0, 398}}), wood);
        // Post tops drop 4 for every 48 across, roughly following the slope of the deck, and start
        // inside it so that no gap shows.
        for (int i = 0; i < 4; ++i) paint(img, roundRect(10 + i * 48, 396 + i * 4, 7, 70, 2), shade(wood, 0.7));
        paint(img, ellipse(210, 430, 40, 9), dim({170, 120, 70, 255}, sky)); // a raft
    }
}

// Fills its own background, as no sky is painted for caves. The side walls and floor come after
// the stalactites and cover those that hang too near the edges.
void cave(Image& img, uint64_t h) {
    img.verticalGradient({26, 24, 34, 255}, {58, 50, 56, 255});
    paint(img, ellipse(135, 300, 110, 160), {14, 12, 20, 255}); // the deep
    // Five nearly clear discs, radii 70 to 30, add up to a light that is strongest in the middle.
    for (int r = 70; r > 20; r -= 10) paint(img, circle(135, 330, r), {120, 200, 220, 14});
    for (int i = 0; i < 9; ++i) {
        double x = i * 32 + double((h >> i) % 14), l = 40 + double((h >> (i + 4)) % 50);
        paint(img, polygon({{x - 12, -2}, {x + 12, -2}, {x, l}}), {70, 62, 72, 255});
    }
    paint(img, polygon({{0, 0}, {60, 0}, {40, 200}, {50, 480}, {0, 480}}), {48, 42, 52, 255});
    paint(img, polygon({{kW, 0}, {210, 0}, {236, 220}, {220, 480}, {kW, 480}}), {48, 42, 52, 255});
    paint(img, hills(430, 30, double(h % 10), 0.9), {64, 56, 60, 255});
    for (int i = 0; i < 6; ++i) {
        uint64_t s = hash64(std::to_string(h) + "/crystal" + std::to_string(i));
        double x = 20 + double(s % 230), y = 440 + double((s >> 8) % 30);
        paint(img, polygon({{x, y - 18}, {x + 5, y}, {x - 5, y}}), {140, 220, 240, 220});
    }
}

void indoors(Image& img, uint64_t h) {
    // The suffix gives the wall a hash text of its own, apart from those of the jars. The pull
    // toward cream keeps any picked colour pale enough for a wall.
    Rgba wall = colorFor(std::to_string(h) + "/wall");
    wall = mix(wall, {236, 220, 196, 255}, 0.65);
    img.verticalGradient(shade(wall, 0.85), wall);
    paint(img, roundRect(0, 380, kW, 100, 0), {132, 92, 60, 255});
    for (int i = 0; i < 6; ++i) paint(img, segment({double(i * 48), 380}, {double(i * 48 - 30), 480}, 1.5), {100, 68, 44, 255});
    // A window with the sky behind it.
    paint(img, roundRect(150, 70, 96, 120, 6), {110, 80, 56, 255});
    // The view is a fixed day sky, since indoor scenes are given no Sky.
    paintGradient(img, roundRect(156, 76, 84, 108, 3), {110, 170, 230, 255}, {220, 236, 246, 255}, 76, 184);
    paint(img, segment({198, 76}, {198, 184}, 3), {110, 80, 56, 255});
    paint(img, segment({156, 130}, {240, 130}, 3), {110, 80, 56, 255});
    // Shelves with jars and boxes.
    for (int s = 0; s < 3; ++s) {
        // y is the top of the shelf and the base of its jars. Shelves are 70 apart and jars 18 to
        // 37 high, so jars stay clear of the shelf above.
        double y = 120 + s * 70;
        paint(img, roundRect(12, y, 118, 6, 2), {120, 84, 54, 255});
        for (int i = 0; i < 4; ++i) {
            // s * 4 + i numbers the jars 0 to 11 across all shelves, so each has its own colour
            // and height.
            Rgba c = colorFor(std::to_string(h) + "/jar" + std::to_string(s * 4 + i));
            double x = 20 + i * 28, hh = 18 + double(hash64(std::to_string(h + s * 4 + i)) % 20);
            paint(img, roundRect(x, y - hh, 20, hh, 4), mix(c, {255, 255, 255, 255}, 0.2));
        }
    }
    // Painted after wall and floor, since it covers their seam at y 380 on the left side.
    paint(img, roundRect(-10, 330, 200, 60, 4), {150, 104, 66, 255}); // a counter
    paint(img, roundRect(-10, 326, 204, 10, 3), {176, 128, 84, 255});
}

} // namespace

// The sprite name is the only input, so locations that share a sprite get the same picture, and a
// rebuild draws it again unchanged.
Image locationBackground(const Location& l) {
    Image img(kW, kH);
    uint64_t h = hash64(l.sprite);
    Scene scene = sceneOf(l.sprite);
    // Caves and rooms paint the whole picture themselves and return before any sky is made.
    if (scene == Scene::Cave) {
        cave(img, h);
        return img;
    }
    if (scene == Scene::Indoors) {
        indoors(img, h);
        return img;
    }
    Sky sky = skyOf(h);
    // Rapids get a grey day sky whatever the hash chose. Cave names have already returned, and
    // sceneOf tests water words before the remaining groups, so this touches Water scenes only.
    if (contains(lower(l.sprite), "rapid")) sky = {{90, 100, 120, 255}, {170, 176, 186, 255}, {230, 230, 230, 255}, false};
    skyAndLight(img, sky, h);
    switch (scene) {
    case Scene::Village: village(img, sky, h); break;
    case Scene::Tower: tower(img, sky, h); break;
    case Scene::Water: water(img, sky, h, contains(lower(l.sprite), "rapid")); break;
    // Only Forest arrives here, because Cave and Indoors returned above.
    default: forest(img, sky, h); break;
    }
    return img;
}

} // namespace bookc
