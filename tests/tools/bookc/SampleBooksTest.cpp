// The sample books compile without a diagnostic and pack into every bundle the reader
// asks for, each a zip whose manifest lists exactly its entries.
#include "TestSupport.h"

#include "tools/bookc/Packer.h"
#include "tools/bookc/Reachability.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace bookc::test {
namespace {

using nlohmann::json;

// Compiles the sample books and checks the results at three levels: the bundles on disk, the
// compiled files and the flow graph. packSample() builds a book and writes its bundles under a
// scratch directory, and the returned keys lead through serverFile() to the zips, which are opened
// again to read their manifests. The ScratchDir belongs to the test and must outlive these reads.
// The last two tests need no bundles and work on the build result alone.
struct Packed {
    BuildResult build;
    // In the order they were written; stays empty if writing failed.
    std::vector<std::string> keys;
};

// Uses EXPECT because the ASSERT macros can't be used in a function that returns a value. After a
// failure the caller still gets a Packed, and its check of the keys fails as well.
Packed packSample(const std::string& id, const ScratchDir& dir) {
    Packed p{buildFile(sampleBook(id)), {}};
    EXPECT_TRUE(p.build.ok()) << joinDiagnostics(p.build.diagnostics);
    PackOptions options{dir.path() / "server", dir.path() / "packaged", BOOKC_FONT_DIR};
    auto written = writeBundles(packBook(p.build.book, p.build.compiled, options), options);
    // error() is asked for only when there is one.
    EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error());
    if (written.ok()) p.keys = *written;
    return p;
}

// A key contains slashes and so adds folders: "foresttale/v1/foresttale_bin_v1" ends up two levels
// below "android".
std::filesystem::path serverFile(const ScratchDir& dir, const std::string& key) {
    return dir.path() / "server" / "bundles" / "android" / key;
}

// Gives an empty set when the bundle has no manifest, and also when the manifest has no assets. A
// check that a path is absent would then pass by itself, so pair it with one that a path is
// present.
std::set<std::string> manifestPaths(const std::filesystem::path& bundle) {
    std::set<std::string> paths;
    auto text = zipEntry(bundle, "manifest.json");
    if (!text) return paths;
    json manifest = json::parse(*text);
    for (auto& a : manifest["assets"])
        paths.insert(a["path"]);
    return paths;
}

// The manifests below are picked by position in expected: 0 is the preview, 1 the base resources,
// 2 the bin and 3 onwards the chapters. Keep these positions when changing the list.
TEST(SampleBooks, ForestTaleWritesEveryBundleUnderItsKey) {
    ScratchDir dir;
    Packed p = packSample("ForestTale", dir);
    std::vector<std::string> expected = {
        "foresttale/foresttale_preview_v1",     "foresttale/foresttale_baseresources_v1",
        "foresttale/v1/foresttale_bin_v1",      "foresttale/v1/foresttale_chapter1_v1",
        "foresttale/v1/foresttale_chapter2_v1", "foresttale/v1/foresttale_chapter3_v1",
        "foresttale/v1/foresttale_chapter4_v1"};
    // Compares order as well as content, so the keys must come back in exactly this sequence.
    EXPECT_EQ(p.keys, expected);
    for (auto& key : expected) {
        EXPECT_TRUE(std::filesystem::exists(serverFile(dir, key))) << key;
        // Chapters 3 and 4 are expected on the server only; the other five bundles must also be in
        // the packaged folder.
        bool packaged =
            key.find("chapter3") == std::string::npos && key.find("chapter4") == std::string::npos;
        EXPECT_EQ(std::filesystem::exists(dir.path() / "packaged" / key), packaged) << key;
    }

    const std::string root = "Assets/Bundles/ForestTale/";
    auto bin = manifestPaths(serverFile(dir, expected[2]));
    for (const char* file : {"Bin/Meta.json", "Bin/Base.json", "Bin/AssetsByChapters.json",
                             "Bin/SharedStrings/English.json", "Bin/SharedStrings/Russian.json"})
        EXPECT_TRUE(bin.count(root + file)) << file;

    auto preview = manifestPaths(serverFile(dir, expected[0]));
    for (const char* file :
         {"Preview/Covers/Russian/PreviewCover.png", "Preview/Covers/Russian/LoadingCover.png",
          "Preview/Banners/slider_banner.png", "Preview/Banners/English/slider_banner_English.png"})
        EXPECT_TRUE(preview.count(root + file)) << file;
    // Covers carry no title and books no title logo: the game writes the localised name.
    EXPECT_FALSE(preview.count(root + "Preview/Covers/Logo/EnglishLogo.png"));

    auto base = manifestPaths(serverFile(dir, expected[1]));
    // Has no slash at the end; the file names below bring their own.
    const std::string ui = root + "BaseResources/UI/Root";
    for (const char* file :
         {"/Choice/ChoiceButtons/default/btn_idle.png", "/Choice/ChoiceButtons/gold/btn_pressed.png",
          "/Choice/ChoiceButtons/karma/btn_idle.png",
          "/Others/RecourcesPlates/resources_gold_plate.png",
          "/Others/RecourcesPlates/karma/dynamic_good.png",
          "/Others/ChangingResourcesPopups/changing_karma_popup.png",
          "/CharacterPlates/premium_character_plate.png", "/TextPlates/huge_text_plate.png",
          "/Others/Wardrobe/price_plate.png"})
        EXPECT_TRUE(base.count(ui + file)) << file;
    // These two files must be left out, while other karma and default button files from the same
    // folders are required above.
    EXPECT_FALSE(base.count(ui + "/Others/RecourcesPlates/resources_karma_plate.png")) << "karma's counter is its mood plate";
    EXPECT_FALSE(base.count(ui + "/Choice/ChoiceButtons/default/btn_blocked.png"));
    // The font is checked only when the build was given a font folder.
    if (std::string(BOOKC_FONT_DIR).size() > 0) {
        EXPECT_TRUE(base.count(ui + "/Others/Fonts/main_font.ttf"));
    }

    // Assets travel with the first chapter whose grid lists them.
    auto chapter1 = manifestPaths(serverFile(dir, expected[3]));
    auto chapter2 = manifestPaths(serverFile(dir, expected[4]));
    auto chapter3 = manifestPaths(serverFile(dir, expected[5]));
    EXPECT_TRUE(chapter1.count(root + "Chapter1/Characters/ft_main.png"));
    EXPECT_TRUE(chapter1.count(root + "Chapter1/Characters/ft_anna_extra.png"));
    // Chapters 2 and 3 both use the cave, so it must be in the bundle of chapter 2 and, by the
    // check below, not again in that of chapter 3.
    EXPECT_TRUE(chapter2.count(root + "Chapter2/Locations/ft_cave.png")) << "listed by chapters 2 and 3";
    EXPECT_FALSE(chapter3.count(root + "Chapter3/Locations/ft_cave.png"));
    EXPECT_TRUE(chapter2.count(root + "Chapter2/Resources/Cards.Forest_1.png"));
    EXPECT_TRUE(chapter2.count(root + "Chapter2/Resources/Cards.Forest_1_preview.png"));
    // Searches for the name anywhere in the path, so the tower would be found under whatever
    // folder it was packed in.
    for (auto* bundle : {&chapter1, &chapter2, &chapter3})
        for (auto& path : *bundle)
            EXPECT_EQ(path.find("ft_tower"), std::string::npos) << "the tower is in no grid entry";
}

// Compares each manifest with its zip in both directions: every listed path must be readable, and
// every entry must be listed.
TEST(SampleBooks, EveryBundleOpensAndItsManifestListsExactlyItsEntries) {
    ScratchDir dir;
    const std::set<std::string> kinds = {"text", "sprite", "atlas", "audio", "font", "bytes"};
    for (const char* id : {"ForestTale", "RiverRun", "Zozizoze_Mini"}) {
        Packed p = packSample(id, dir);
        // The preview, base and bin bundles plus one for each chapter; ForestTale has four
        // chapters, so 3 + 4 = 7 keys.
        EXPECT_EQ(p.keys.size(), 3 + p.build.compiled.chapters.size()) << id;
        for (auto& key : p.keys) {
            SCOPED_TRACE(key);
            auto file = serverFile(dir, key);
            auto manifestText = zipEntry(file, "manifest.json");
            ASSERT_TRUE(manifestText.has_value());
            json manifest = json::parse(*manifestText);
            // Starts with the manifest itself, which is an entry of the zip but is not among its
            // own assets.
            std::set<std::string> listed{"manifest.json"};
            for (auto& a : manifest["assets"]) {
                EXPECT_TRUE(kinds.count(a["kind"])) << a["kind"];
                std::string path = a["path"];
                EXPECT_EQ(path.rfind("Assets/Bundles/" + std::string(id) + "/", 0), 0u) << path;
                // insert() reports false for a path already in the set, which catches an asset
                // listed twice.
                EXPECT_TRUE(listed.insert(path).second) << "listed twice: " << path;
                auto bytes = zipEntry(file, path);
                ASSERT_TRUE(bytes.has_value()) << path;
                if (a["kind"] == "text") {
                    // accept() only tests whether the text parses; it neither throws nor builds a
                    // value.
                    EXPECT_TRUE(json::accept(*bytes)) << path;
                }
                if (a["kind"] == "atlas") {
                    // The size fields read below end at byte 23, so a shorter file would be read
                    // past its end.
                    ASSERT_GE(bytes->size(), 24u);
                    // Reads four bytes, highest first: 00 00 04 00 gives 1024. Each goes through
                    // uint8_t because char may be signed, and a byte such as 0x80 would otherwise
                    // widen to a negative number and spoil the upper bits.
                    auto be32 = [&](size_t at) {
                        return (uint32_t(uint8_t((*bytes)[at])) << 24) |
                               (uint32_t(uint8_t((*bytes)[at + 1])) << 16) |
                               (uint32_t(uint8_t((*bytes)[at + 2])) << 8) |
                               uint32_t(uint8_t((*bytes)[at + 3]));
                    };
                    // In a PNG the width is at byte 16 and the height at byte 20, after the
                    // signature and the start of the first chunk, so the image needn't be decoded.
                    int width = static_cast<int>(be32(16)), height = static_cast<int>(be32(20));
                    EXPECT_FALSE(a["sprites"].empty());
                    for (auto& s : a["sprites"]) {
                        // A sprite may touch the edge: x 100 and w 28 just fit a width of 128,
                        // while x 101 would not.
                        EXPECT_LE(s["x"].get<int>() + s["w"].get<int>(), width) << s["name"];
                        EXPECT_LE(s["y"].get<int>() + s["h"].get<int>(), height) << s["name"];
                    }
                }
            }
            auto names = zipNames(file);
            EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), listed);
        }
    }
}

// Builds each book twice from the same file and compares the results, so output that depended on
// hash order, time or chance would show up here.
TEST(SampleBooks, CompilingTwiceGivesTheSameFiles) {
    for (const char* id : {"ForestTale", "RiverRun", "Zozizoze_Mini"}) {
        BuildResult a = buildFile(sampleBook(id)), b = buildFile(sampleBook(id));
        ASSERT_TRUE(a.ok() && b.ok()) << id;
        EXPECT_EQ(a.compiled.meta, b.compiled.meta) << id;
        EXPECT_EQ(a.compiled.base, b.compiled.base) << id;
        for (size_t i = 0; i < a.compiled.chapters.size(); ++i) {
            EXPECT_EQ(a.compiled.chapters[i].flow, b.compiled.chapters[i].flow) << id << " chapter " << i + 1;
            EXPECT_EQ(a.compiled.chapters[i].strings, b.compiled.chapters[i].strings)
                << id << " chapter " << i + 1;
        }
    }
}

// Follows the flow from the chapter's entry and then checks every object whose EType is 4 against
// the fragments that were reached. Objects of other kinds are skipped, and a failure names the
// fragment by its TechnicalName.
TEST(SampleBooks, EveryLineOfEveryChapterIsReachable) {
    for (const char* id : {"ForestTale", "RiverRun", "Zozizoze_Mini"}) {
        BuildResult result = buildFile(sampleBook(id));
        ASSERT_TRUE(result.ok()) << id;
        for (auto& chapter : result.compiled.chapters) {
            Reachable reach = reachableFrom(chapter.flow, chapter.entryId);
            for (auto& o : chapter.flow["Objects"])
                if (o["EType"] == 4) {
                    EXPECT_TRUE(reach.fragments.count(o["Properties"]["Id"]))
                        << id << " chapter " << chapter.number << ": " << o["Properties"]["TechnicalName"];
                }
        }
    }
}

} // namespace
} // namespace bookc::test
