// The generated art of the sample books: skin pictures stretch cleanly by their slice
// borders, frames are open in the middle, button states look different, portrait layers of
// one character line up, and scenes cover the whole background.
#include "TestSupport.h"

#include "tools/bookc/Art.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>

namespace bookc::test {
namespace {

// Builds sample books, draws their pictures through the art functions and checks the pixels
// themselves instead of comparing with stored files. A book must build without errors before its
// art is asked for, since the drawing works from the built book. The portrait test looks up
// sprites by name through Layers, while the scene and cover tests keep earlier pictures to compare
// new ones with. A failed ASSERT leaves the whole test, so later books then go unchecked.
const char* const kBooks[] = {"ForestTale", "RiverRun", "Zozizoze_Mini"};

// Allows a difference of up to 2 in each channel, alpha included: 100 against 102 passes, 100
// against 103 does not.
bool near(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 &&
           std::abs(a.a - b.a) <= 2;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(SkinArt, SlicedPicturesStretchWithoutDistortingAndFramesAreOpen) {
    for (const char* id : kBooks) {
        BuildResult build = buildFile(sampleBook(id));
        ASSERT_TRUE(build.ok()) << id;
        for (const std::string& path : skinSpritePaths(build.book)) {
            SCOPED_TRACE(std::string(id) + path);
            SkinPicture p = skinSprite(build.book, path);
            const Image& img = p.image;
            ASSERT_GT(img.width(), 0);
            const SliceBorder& b = p.border;
            // The path alone decides which pictures must have no border. A picture outside these
            // four patterns is expected to carry one, so a new kind of icon has to be added here.
            bool whole = contains(path, "/CharacterPlates/") || contains(path, "/Lock/") ||
                         contains(path, "/Timer/") || contains(path, "ConsequensesIcon");
            EXPECT_EQ(b.any(), !whole) << "plates stretch sliced, icons and frames are shown whole";
            if (!b.any()) continue;
            // Strictly less leaves at least one middle column, and the loop below relies on it by
            // taking column b.left as the reference. With borders of 10 and 14 the width must be
            // 25 or more.
            ASSERT_LT(b.left + b.right, img.width());
            ASSERT_LT(b.bottom + b.top, img.height());
            // The stretched middle columns must be the same in every row, or the stretch
            // smears whatever detail sits there.
            for (int y = 0; y < img.height(); ++y)
                for (int x = b.left; x < img.width() - b.right; ++x)
                    ASSERT_TRUE(near(img.at(x, y), img.at(b.left, y))) << "row " << y << " column " << x;
            // The picture is a panel: its middle is filled, its corners are cut round.
            EXPECT_GT(img.at(img.width() / 2, img.height() / 2).a, 100);
            EXPECT_LT(img.at(0, 0).a, 60);
        }
    }
}

TEST(SkinArt, EmotionFramesAreRingsAndButtonStatesDiffer) {
    BuildResult build = buildFile(sampleBook("ForestTale"));
    ASSERT_TRUE(build.ok());
    for (const char* colour : {"red", "green", "purple", "yellow", "blue", "premium"}) {
        SCOPED_TRACE(colour);
        Image frame = skinSprite(build.book, std::string("/CharacterPlates/") + colour + "_character_plate.png").image;
        EXPECT_EQ(frame.at(frame.width() / 2, frame.height() / 2).a, 0) << "the portrait shows through";
        EXPECT_GT(frame.at(frame.width() / 2, 8).a, 200) << "the ring under the top corner";
    }
    for (const char* kind : {"default", "gold"}) {
        SCOPED_TRACE(kind);
        std::map<std::string, Image> faces;
        for (const char* state : {"idle", "pressed", "released"})
            faces[state] =
                skinSprite(build.book, std::string("/Choice/ChoiceButtons/") + kind + "/btn_" + state + ".png").image;
        // All three pairs are compared, since two pictures that both differ from idle could still
        // equal each other.
        EXPECT_NE(faces["idle"].pixels(), faces["pressed"].pixels());
        EXPECT_NE(faces["idle"].pixels(), faces["released"].pixels());
        EXPECT_NE(faces["pressed"].pixels(), faces["released"].pixels());
    }
}

TEST(SkinArt, ManifestCarriesTheSliceBorderOfSlicedPicturesOnly) {
    BundleWriter w;
    // Four different numbers, so that swapped sides would show in the manifest.
    w.addSliced("Assets/Bundles/B/UI/plate.png", "png", {10, 12, 14, 16});
    w.addSliced("Assets/Bundles/B/UI/icon.png", "png", {});
    w.add("Assets/Bundles/B/UI/other.png", "sprite", "png");
    auto assets = w.manifest()["assets"];
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0]["kind"], "sprite");
    EXPECT_EQ(assets[0]["border"], nlohmann::json::parse("[10, 12, 14, 16]"));
    EXPECT_FALSE(assets[1].contains("border"));
    EXPECT_FALSE(assets[2].contains("border"));
}

// Regions of an atlas by sprite name.
struct Layers {
    // The pointers lead into the vector of atlases, which must therefore outlive this map and not
    // be resized while it is in use.
    std::map<std::string, std::pair<const Image*, SpriteRect>> byName;
    // Reads a pixel counted from the sprite's own corner: for a sprite at 100, 40 the offset 3, 5
    // reads the atlas at 103, 45. An unknown name throws std::out_of_range. The offset is not
    // compared with the sprite's size, so callers keep it in range.
    Rgba at(const std::string& name, int x, int y) const {
        auto& [img, r] = byName.at(name);
        return img->at(r.x + x, r.y + y);
    }
};

TEST(PortraitArt, FacesSitOnTheirHeadsAndClothesLeaveThemVisible) {
    for (const char* id : kBooks) {
        BuildResult build = buildFile(sampleBook(id));
        ASSERT_TRUE(build.ok()) << id;
        for (const Character& c : build.book.characters) {
            std::vector<Atlas> atlases = characterAtlases(build.book, c);
            Layers layers;
            for (const Atlas& a : atlases)
                for (const SpriteRect& r : a.sprites)
                    layers.byName.emplace(r.name, std::make_pair(&a.image, r));
            for (auto& [name, entry] : layers.byName) {
                size_t emotions = name.find("Emotions_");
                if (emotions == std::string::npos) continue;
                SCOPED_TRACE(std::string(id) + " " + name);
                // Everything before Emotions_ names the body the face belongs to:
                // Anna_Main_Emotions_Joy gives Anna_Main_, whose head is then Anna_Main_Base.
                std::string prefix = name.substr(0, emotions);
                // Cuts the prefix after its second underscore, so Anna_Main_Alt_ gives Anna_Main_
                // and clothes named without the Alt_ part are found too. With fewer than two
                // underscores find returns npos, adding 1 wraps to 0, and the empty owner matches
                // every name.
                std::string owner = prefix.substr(0, prefix.find('_', prefix.find('_') + 1) + 1);
                const std::string base = prefix + "Base";
                ASSERT_TRUE(layers.byName.count(base));
                // Hair and weapons are left out, so they may overlap the face without failing the
                // test.
                std::vector<std::string> clothes;
                for (auto& [other, unused] : layers.byName)
                    if (other.rfind(owner, 0) == 0 && other.find("Emotions_") == std::string::npos &&
                        other.find("Base") == std::string::npos && other.find("Hair") == std::string::npos &&
                        other.find("Weapon") == std::string::npos)
                        clothes.push_back(other);
                const SpriteRect& r = entry.second;
                int drawn = 0;
                for (int y = 0; y < r.h; ++y)
                    for (int x = 0; x < r.w; ++x) {
                        // Only drawn pixels count; the clear rest of the face's rectangle may lie
                        // where the head is clear too.
                        if (layers.at(name, x, y).a == 0) continue;
                        ++drawn;
                        ASSERT_EQ(layers.at(base, x, y).a, 255) << "face off the head at " << x << "," << y;
                        for (const std::string& cloth : clothes)
                            ASSERT_EQ(layers.at(cloth, x, y).a, 0) << cloth << " covers the face at " << x << "," << y;
                    }
                // A fully clear face would pass the loops untested, so at least one pixel has to
                // be drawn.
                EXPECT_GT(drawn, 0);
            }
        }
    }
}

TEST(SceneArt, LocationsCoverTheWholeBackgroundAndDifferFromEachOther) {
    // Kept across books, so a scene is also compared with those of earlier books, and each pair is
    // compared once.
    std::vector<Image> scenes;
    for (const char* id : kBooks) {
        BuildResult build = buildFile(sampleBook(id));
        ASSERT_TRUE(build.ok()) << id;
        for (const Location& l : build.book.locations) {
            SCOPED_TRACE(l.sprite);
            Image img = locationBackground(l);
            ASSERT_EQ(img.width(), 270);
            ASSERT_EQ(img.height(), 480);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    ASSERT_EQ(img.at(x, y).a, 255) << x << "," << y;
            for (const Image& other : scenes)
                EXPECT_NE(other.pixels(), img.pixels());
            scenes.push_back(img);
        }
    }
}

// Each book's cover is its own picture: opaque at the asked size, and far from every other
// book's cover on average (not one placeholder in another hue).
TEST(CoverArt, EachBookHasItsOwnOpaqueCover) {
    std::vector<std::pair<std::string, Image>> covers;
    for (const char* id : kBooks) {
        BuildResult build = buildFile(sampleBook(id));
        ASSERT_TRUE(build.ok()) << id;
        Image cover = coverPicture(build.book, 400, 550, "");
        ASSERT_EQ(cover.width(), 400);
        ASSERT_EQ(cover.height(), 550);
        for (int y = 0; y < cover.height(); y += 7)
            for (int x = 0; x < cover.width(); x += 7)
                ASSERT_EQ(cover.at(x, y).a, 255) << id << " " << x << "," << y;
        for (const auto& [other, picture] : covers) {
            double diff = 0;
            int n = 0;
            for (int y = 0; y < 550; y += 5)
                for (int x = 0; x < 400; x += 5, ++n) {
                    const Rgba a = cover.at(x, y), b = picture.at(x, y);
                    diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                }
            // The sum runs over three channels, so the average lies between 0 and 765, taken over
            // 110 rows of 80 points. A limit of 30 asks for about 10 per channel.
            EXPECT_GT(diff / n, 30) << id << " against " << other;
        }
        covers.emplace_back(id, cover);
    }
}

} // namespace
} // namespace bookc::test
