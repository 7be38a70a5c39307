/*
 * Checks how Resources indexes a folder tree, finds entries by path, name and kind, and reads
 * their contents afterwards. SetUp writes a fresh tree for each test, load() indexes it, and the
 * tests query the result. Some tests rewrite files after loading, to show what is read late and
 * what makes a new load fail.
 */
#include "engine/content/Resources.h"

#include "ContentFixtures.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// GoogleTest makes a new fixture object per test, so files one test rewrites do not reach the
// next.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("templates/UI/StandartUI/StandartUI.json", R"({"name":"StandartUI"})");
        dir.write("templates/UI/StandartUI/StandartUI_2.json", R"({"name":"StandartUI_2"})");
        dir.write("templates/SaveLoadSystem.json", R"({"name":"root template"})");
        dir.write("templates/Store/GibridStoreModulePrefab.json", "{}");
        // Two images share the name BG, so a lookup by name alone has to choose between them.
        dir.write("images/QuorelleLoveStoriesSprites/CoverLogo/BG.png", pngHeader(2, 2));
        dir.write("images/Other/BG.png", pngHeader(3, 3));
        dir.write("images/ChosesButtons/Normal.png", pngHeader(4, 4));
        dir.write("images/Icons/heart_icon0.png", pngHeader(5, 5));
        // The upper-case extension must still give a sprite named heart_icon1.
        dir.write("images/Icons/heart_icon1.PNG", pngHeader(5, 5));
        // The image is 64 wide, which fits the two 32-pixel regions of its atlas file side by
        // side.
        dir.write("images/Faces/faces.png", pngHeader(64, 32));
        dir.write("images/Faces/faces.atlas.json",
                  R"({"pixelsPerUnit":32,"sprites":[{"name":"Happy","x":0,"y":0,"w":32,"h":32},
                                                    {"name":"Sad","x":32,"y":0,"w":32,"h":32,"pivotY":0}]})");
        dir.write("images/Faces/orphan.atlas.json", R"({"sprites":[]})");
        dir.write("images/Theme/panel.png", pngHeader(64, 64));
        dir.write("images/Theme/panel.atlas.json", R"({"border":[24,20,24,28]})"); // slices, no regions
        dir.write("sounds/click.wav", "RIFF");
        dir.write("fonts/FontJa/NotoSansJP-Regular SDF.ttf", "font");
        dir.write("localisation/LocalizTable.csv", "key,en\nhello,Hello\n");
        dir.write("data/test_stories.txt", "stories");
        dir.write("video/card_1.mp4", "mp4");
        // Both a file and a folder starting with a dot are here, and neither may show up in the
        // index.
        dir.write("images/.hidden.png", "x");
        dir.write(".git/config", "x");
    }

    // Uses EXPECT because ASSERT can only be used in functions returning void. The Resources is
    // moved out of the result.
    Resources load() {
        auto r = Resources::load(dir.path());
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
        return std::move(r).value();
    }

    // As a fixture member the folder outlives the Resources made in a test, which goes back to
    // these files for contents.
    TempDir dir;
    log::Capture quiet; // the orphan region file warns on every load
};

} // namespace

// A path query has no extension and may omit the top folder, but no folder below it:
// "ChosesButtons/Normal" is found and "CoverLogo/BG" is not. A name query compares the last part
// only, and a given kind must match too.
TEST_F(ResourcesTest, LooksUpByPathNameAndKindFirstMatchWinning) {
    Resources res = load();
    EXPECT_TRUE(quiet.contains(log::Level::Warning, "orphan.atlas.json"));

    // Regions turn an image into an atlas, so "faces" is no longer found as a sprite, while
    // "panel", whose region file has only a border, stays a sprite.
    struct Case {
        const char* query;
        std::optional<AssetKind> kind;
        bool byPath;
        const char* expected; // nullptr: not found
    } cases[] = {
        {"QuorelleLoveStoriesSprites/CoverLogo/BG", std::nullopt, true,
         "images/QuorelleLoveStoriesSprites/CoverLogo/BG"},
        {"images/ChosesButtons/Normal", std::nullopt, true, "images/ChosesButtons/Normal"},
        {"ChosesButtons/Normal", AssetKind::Sprite, true, "images/ChosesButtons/Normal"},
        {"ChosesButtons/Normal", AssetKind::Text, true, nullptr},
        {"ChosesButtons/Normal.png", std::nullopt, true, nullptr},
        {"Normal", std::nullopt, true, nullptr}, // a bare name is not a path
        {"CoverLogo/BG", std::nullopt, true, nullptr},
        {"UI/StandartUI/StandartUI", AssetKind::Template, true, "templates/UI/StandartUI/StandartUI"},
        {"SaveLoadSystem", AssetKind::Template, true, "templates/SaveLoadSystem"},
        {"BG", std::nullopt, false, "images/Other/BG"}, // sorted order: "Other" before "Quorelle..."
        {"heart_icon0", AssetKind::Sprite, false, "images/Icons/heart_icon0"},
        {"heart_icon1", AssetKind::Sprite, false, "images/Icons/heart_icon1"},
        {"faces", AssetKind::Atlas, false, "images/Faces/faces"},
        {"faces", AssetKind::Sprite, false, nullptr},
        {"Theme/panel", AssetKind::Sprite, true, "images/Theme/panel"},
        {"panel", AssetKind::Atlas, false, nullptr},
        {"NotoSansJP-Regular SDF", AssetKind::Font, false, "fonts/FontJa/NotoSansJP-Regular SDF"},
        {"LocalizTable", AssetKind::Text, false, "localisation/LocalizTable"},
        {"test_stories", AssetKind::Text, false, "data/test_stories"},
        {"click", AssetKind::Audio, false, "sounds/click"},
        {"card_1", AssetKind::Bytes, false, "video/card_1"},
        {"GibridStoreModulePrefab", AssetKind::Template, false, "templates/Store/GibridStoreModulePrefab"},
        {".hidden", std::nullopt, false, nullptr},
        {"config", std::nullopt, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const ResourceEntry* e = c.byPath ? res.findByPath(c.query, c.kind) : res.findByName(c.query, c.kind);
        if (!c.expected) {
            // The message is evaluated only when the check fails, and then e is not null.
            EXPECT_EQ(e, nullptr) << e->info.path;
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->info.path, c.expected);
        }
    }

    const ResourceEntry* faces = res.findByName("faces");
    ASSERT_EQ(faces->info.sprites.size(), 2u);
    EXPECT_EQ(faces->info.pixelsPerUnit, 32.0f);
    EXPECT_EQ(faces->info.findSprite("Sad")->x, 32);
    EXPECT_EQ(faces->info.findSprite("Sad")->pivotY, 0.0f);
    // The four numbers are read as left, bottom, right, top; 20 and 28 differ, so swapping bottom
    // and top would be noticed.
    const PixelBorder border = res.findByName("panel")->info.border;
    EXPECT_EQ(std::vector<int>({border.left, border.bottom, border.right, border.top}),
              std::vector<int>({24, 20, 24, 28}));

    std::vector<std::string> hearts;
    for (const ResourceEntry* e : res.findNameContaining("heart_icon", AssetKind::Sprite))
        hearts.push_back(e->info.name);
    EXPECT_EQ(hearts, (std::vector<std::string>{"heart_icon0", "heart_icon1"}));
    // Counts the four JSON files under templates; the region files under images are JSON too but
    // must not be counted.
    EXPECT_EQ(res.all(AssetKind::Template).size(), 4u);
}

TEST_F(ResourcesTest, ReadsBytesOnEveryCallAndTemplatesAsJson) {
    Resources res = load();
    // findTemplate takes a path below templates here and a bare name further down, where
    // GibridStoreModulePrefab is found although it lies in the Store folder.
    const ResourceEntry* tpl = res.findTemplate("UI/StandartUI/StandartUI_2");
    ASSERT_NE(tpl, nullptr);
    auto json = res.readJson(*tpl);
    ASSERT_TRUE(json.ok());
    EXPECT_EQ((*json)["name"], "StandartUI_2");
    EXPECT_EQ(res.findTemplate("GibridStoreModulePrefab")->info.name, "GibridStoreModulePrefab");

    const ResourceEntry* table = res.findByName("LocalizTable");
    // The table is rewritten after the load, and the entry found earlier must give the new text,
    // so contents cannot come from a copy made at load time.
    dir.write("localisation/LocalizTable.csv", "key,en\nhello,Changed\n");
    EXPECT_EQ(*res.readText(*table), "key,en\nhello,Changed\n");
    auto bytes = res.readBytes(*res.findByName("Normal"));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes->size(), pngHeader(4, 4).size());

    // Broken JSON in a template does not fail the load; the error appears only when that template
    // is read as JSON.
    dir.write("templates/Broken.json", "{");
    Resources again = load();
    EXPECT_FALSE(again.readJson(*again.findTemplate("Broken")).ok());
}

TEST_F(ResourcesTest, LoadFailsForAMissingFolderOrABadRegionFile) {
    EXPECT_FALSE(Resources::load(dir.path() / "absent").ok());
    // Replaces the valid region file with one whose x is negative. Unlike the orphan file, which
    // only warns, this fails the whole load, and the error has to name the file.
    dir.write("images/Faces/faces.atlas.json", R"({"sprites":[{"name":"A","x":-1,"y":0,"w":1,"h":1}]})");
    auto r = Resources::load(dir.path());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("faces.atlas.json"), std::string::npos);
}
