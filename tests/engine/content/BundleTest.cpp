/*
 * Builds small zip archives in a temporary directory and checks that a Bundle opens them, finds
 * and reads assets through the archive's manifest, and refuses broken archives. The manifest and
 * the entries are built from the same path constants and have to agree: a listed path must exist
 * in the archive, while an unlisted entry is tolerated but can't be found. The last test keeps
 * open bundles in a BundleRegistry and runs as one long sequence, where each step relies on the
 * table left by the steps before it.
 */
#include "engine/content/Bundle.h"
#include "engine/content/BundleRegistry.h"

#include "ContentFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

const std::string kMeta = "Assets/Bundles/ForestTale/Bin/Meta.json";
const std::string kAtlas = "Assets/Bundles/ForestTale/Chapter1/Atlases/ft_main.png";
const std::string kSec = "Assets/Bundles/ForestTale/Chapter1/Sprites/Sec_Owl.png";
const std::string kMusic = "Assets/Bundles/ForestTale/BaseResources/Music/adventure.wav";
// A text asset and a sprite share the stem "Meta": kind filters tell them apart.
const std::string kMetaPicture = "Assets/Bundles/ForestTale/Preview/Meta.png";

// Two kinds of gaps are deliberate here. Assets without a name take it from the file name, which
// gives "Meta" and "Sec_Owl", and a region without a pivot or border gets the defaults. The order
// of the assets also matters, because names() and lookups by name follow it.
const std::string kManifest = R"({"assets":[
  {"path":")" + kMeta + R"(","name":"Meta","kind":"text"},
  {"path":")" + kMetaPicture + R"(","kind":"sprite","border":[1,2,3,0]},
  {"path":")" + kAtlas + R"(","name":"ft_main","kind":"atlas","pixelsPerUnit":50,"sprites":[
     {"name":"FT_Main_Base","x":0,"y":0,"w":64,"h":128,"pivotX":0.5,"pivotY":0},
     {"name":"FT_Main_Emotions_Happy","x":64,"y":0,"w":32,"h":32,"border":[4,4,4,4]}]},
  {"path":")" + kSec + R"(","kind":"sprite"},
  {"path":")" + kMusic + R"(","kind":"audio"}
]})";

// The manifest has to stay first, since the broken-container cases replace or erase entry 0. The
// atlas picture is 96 by 128 so that both regions fit: the second starts at x 64 and is 32 wide.
// The music is 3000 equal bytes, a size and pattern that the cap and damage tests depend on.
std::vector<ZipEntry> goodEntries() {
    return {
        {"manifest.json", kManifest},
        {kMeta, R"({"BookName":"Forest"})"},
        {kMetaPicture, pngHeader(4, 4)},
        {kAtlas, pngHeader(96, 128)},
        {kSec, pngHeader(8, 8)},
        {kMusic, std::string(3000, '\x7f'), true},
        {"Assets/Bundles/ForestTale/Unlisted.txt", "not in the manifest"},
    };
}

// Turns a failed read into text, so that a comparison prints the error message. The asset is
// dereferenced unchecked and must not be null.
std::string text(const Bundle& b, const AssetInfo* a) {
    auto r = b.readText(*a);
    return r.ok() ? *r : "error: " + r.error();
}

} // namespace

TEST(Bundle, OpensFromBytesAndFromFileAndFindsAssets) {
    TempDir dir;
    // Writes the archive to disk and also returns its bytes, so both ways of opening work on the
    // same content.
    auto bytes = makeZip(dir.path() / "bin.zip", goodEntries());
    auto fromBytes = Bundle::openBytes(bytes);
    auto fromFile = Bundle::openFile((dir.path() / "bin.zip").string());
    ASSERT_TRUE(fromBytes.ok()) << fromBytes.error();
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();

    // The same checks run on both bundles, since the source of the bytes must make no difference
    // to lookups or reads.
    for (const auto& bundle : {*fromBytes, *fromFile}) {
        // Names come in manifest order and duplicates are kept, so a name alone doesn't identify
        // an asset.
        EXPECT_EQ(bundle->names(),
                  (std::vector<std::string>{"Meta", "Meta", "ft_main", "Sec_Owl", "adventure"}));
        struct Case {
            std::string key;
            // Without a kind, the first asset in manifest order wins, so "Meta" finds the text
            // file. Asking for a sprite skips it and finds the picture. The filter applies to full
            // paths too: the path of the text file asked for as audio finds nothing. Letter case
            // counts.
            std::optional<AssetKind> kind;
            const char* expectedPath; // nullptr: not found
        } cases[] = {
            {kMeta, std::nullopt, kMeta.c_str()},
            {"Meta", std::nullopt, kMeta.c_str()},
            {"Meta", AssetKind::Sprite, kMetaPicture.c_str()},
            {kMetaPicture, std::nullopt, kMetaPicture.c_str()},
            {kMeta, AssetKind::Audio, nullptr},
            {"ft_main", AssetKind::Atlas, kAtlas.c_str()},
            {"Sec_Owl", AssetKind::Sprite, kSec.c_str()},
            {"adventure", AssetKind::Audio, kMusic.c_str()},
            {"adventure", AssetKind::Text, nullptr},
            {"Unlisted", std::nullopt, nullptr},
            {"meta", std::nullopt, nullptr},
            {"", std::nullopt, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            const AssetInfo* a = bundle->find(c.key, c.kind);
            if (!c.expectedPath) {
                EXPECT_EQ(a, nullptr);
            } else {
                // ASSERT, not EXPECT, because the next line would dereference the null pointer.
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->path, c.expectedPath);
            }
        }
        EXPECT_EQ(text(*bundle, bundle->find("Meta", AssetKind::Text)), R"({"BookName":"Forest"})");
        auto music = bundle->read(*bundle->find("adventure"));
        ASSERT_TRUE(music.ok());
        // The size is that of the uncompressed content.
        EXPECT_EQ(music->size(), 3000u);

        const AssetInfo* atlas = bundle->find("ft_main");
        ASSERT_EQ(atlas->sprites.size(), 2u);
        EXPECT_EQ(atlas->pixelsPerUnit, 50.0f);
        const SpriteRegion* base = atlas->findSprite("FT_Main_Base");
        ASSERT_NE(base, nullptr);
        EXPECT_EQ((std::vector<int>{base->x, base->y, base->w, base->h}), (std::vector<int>{0, 0, 64, 128}));
        EXPECT_EQ(base->pivotY, 0.0f);
        // The manifest gives this region no pivot, so it falls in the middle; the 0 checked above
        // for the base region was set explicitly.
        EXPECT_EQ(atlas->findSprite("FT_Main_Emotions_Happy")->pivotX, 0.5f);
        // A picture that is not an atlas gets no implied region covering the whole of it.
        EXPECT_EQ(bundle->find("Sec_Owl")->sprites.size(), 0u);

        // Slice borders, [left, bottom, right, top]; none where the manifest gives none.
        auto sides = [](const PixelBorder& b) { return std::vector<int>{b.left, b.bottom, b.right, b.top}; };
        EXPECT_EQ(sides(bundle->find(kMetaPicture)->border), (std::vector<int>{1, 2, 3, 0}));
        EXPECT_EQ(sides(atlas->findSprite("FT_Main_Emotions_Happy")->border), (std::vector<int>{4, 4, 4, 4}));
        EXPECT_EQ(sides(base->border), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(sides(bundle->find("Sec_Owl")->border), (std::vector<int>{0, 0, 0, 0}));
    }
}

TEST(Bundle, BrokenContainersAreErrors) {
    TempDir dir;
    auto good = makeZip(dir.path() / "good.zip", goodEntries());
    // Keeps the other entries valid and changes just the manifest, so that a refusal can come from
    // nothing else.
    auto withManifest = [&](const std::string& manifest) {
        auto entries = goodEntries();
        entries[0].bytes = manifest;
        return makeZip(dir.path() / "m.zip", entries);
    };
    auto withoutManifest = [&] {
        auto entries = goodEntries();
        entries.erase(entries.begin());
        return makeZip(dir.path() / "n.zip", entries);
    };
    // Each case breaks one rule and names a part of the message that points to the culprit, such
    // as the JSON path of a bad field. The wide border has left 5 and right 4, together 9 in a
    // region 8 wide. The entry cap of 2999 is one byte short of the music. The total cap of 3500
    // lets the music through by itself, but not together with the other entries.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        BundleLimits limits;
        const char* errorFragment;
    } cases[] = {
        {"empty", {}, {}, ""},
        {"not a zip", std::vector<std::uint8_t>(500, 'x'), {}, ""},
        {"cut in half", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2), {}, ""},
        {"no manifest", withoutManifest(), {}, "manifest.json"},
        {"manifest not JSON", withManifest("{\"assets\":["), {}, "not valid JSON"},
        {"manifest without assets", withManifest("{\"files\":[]}"), {}, "assets"},
        {"manifest names a missing entry",
         withManifest(R"({"assets":[{"path":"a/missing.png","kind":"sprite"}]})"),
         {},
         "a/missing.png"},
        {"unknown kind",
         withManifest(R"({"assets":[{"path":")" + kMeta + R"(","kind":"script"}]})"),
         {},
         "kind"},
        {"path of the wrong type", withManifest(R"({"assets":[{"path":5,"kind":"text"}]})"), {}, "assets[0].path"},
        {"region corner of the wrong type",
         withManifest(R"({"assets":[{"path":")" + kAtlas +
                      R"(","kind":"atlas","sprites":[{"name":"A","x":"0","y":0,"w":4,"h":4}]}]})"),
         {},
         "sprites[0].x"},
        {"zero-width region",
         withManifest(R"({"assets":[{"path":")" + kAtlas +
                      R"(","kind":"atlas","sprites":[{"name":"A","x":0,"y":0,"w":0,"h":4}]}]})"),
         {},
         "\"w\""},
        {"border of three sides",
         withManifest(R"({"assets":[{"path":")" + kMetaPicture + R"(","kind":"sprite","border":[1,2,3]}]})"),
         {},
         "border"},
        {"negative border",
         withManifest(R"({"assets":[{"path":")" + kMetaPicture + R"(","kind":"sprite","border":[1,-2,3,4]}]})"),
         {},
         "border"},
        {"region border wider than the region",
         withManifest(R"({"assets":[{"path":")" + kAtlas +
                      R"(","kind":"atlas","sprites":[{"name":"A","x":0,"y":0,"w":8,"h":8,"border":[5,0,4,0]}]}]})"),
         {},
         "larger than the region"},
        {"entry over the cap", good, BundleLimits{2999, 1u << 30}, "adventure.wav"},
        {"total over the cap", good, BundleLimits{1u << 20, 3500}, "uncompressed"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bundle = Bundle::openBytes(c.bytes, c.limits);
        // The error is read below, so the loop can't go on with a bundle that did open.
        ASSERT_FALSE(bundle.ok());
        EXPECT_NE(bundle.error().find(c.errorFragment), std::string::npos) << bundle.error();
    }
    // The cap is inclusive: an entry of exactly 3000 bytes passes.
    EXPECT_TRUE(Bundle::openBytes(good, BundleLimits{3000, 1u << 20}).ok());
    EXPECT_FALSE(Bundle::openFile((dir.path() / "absent.zip").string()).ok());
}

TEST(Bundle, DamagedEntryFailsOnReadInsteadOfReturningWrongBytes) {
    TempDir dir;
    auto bytes = makeZip(dir.path() / "b.zip", goodEntries());
    // The audio entry is stored uncompressed: flip one of its bytes, so only its CRC can tell.
    auto at = std::search_n(bytes.begin(), bytes.end(), 3000, std::uint8_t{0x7f});
    // Guards the write below: without a run of 3000 such bytes the iterator would be the end of
    // the archive.
    ASSERT_NE(at, bytes.end());
    // The length stays the same, so no size in the zip headers disagrees with the data.
    at[1500] = 0x00;
    auto bundle = Bundle::openBytes(bytes);
    // Opening succeeds because the contents of an entry are checked when it is read, not before.
    ASSERT_TRUE(bundle.ok()) << bundle.error();
    EXPECT_FALSE((*bundle)->read(*(*bundle)->find("adventure")).ok());
    // The damage stays confined to its entry; the others can still be read.
    EXPECT_TRUE((*bundle)->read(*(*bundle)->find("Meta")).ok());
}

TEST(BundleRegistry, ReusesOpenBundlesAndForgetsReleasedOnes) {
    TempDir dir;
    auto bytes = makeZip(dir.path() / "b.zip", goodEntries());
    // Each call opens a separate Bundle over the same bytes, so comparing pointers shows which one
    // the registry returns.
    auto open = [&] { return *Bundle::openBytes(bytes); };

    BundleRegistry registry;
    auto preview = open(), bin = open();
    registry.put("foresttale/foresttale_preview_v1", preview);
    registry.put("foresttale/v1/foresttale_bin_v1", bin);
    EXPECT_EQ(registry.get("foresttale/foresttale_preview_v1"), preview);
    EXPECT_TRUE(registry.isOpen("foresttale/v1/foresttale_bin_v1"));
    EXPECT_FALSE(registry.isOpen("foresttale/foresttale_preview_v2"));

    // Replacing keeps the key's place in the table.
    auto newer = open();
    registry.put("foresttale/foresttale_preview_v1", newer);
    EXPECT_EQ(registry.keys(), (std::vector<std::string>{"foresttale/foresttale_preview_v1",
                                                         "foresttale/v1/foresttale_bin_v1"}));
    EXPECT_EQ(registry.get("foresttale/foresttale_preview_v1"), newer);

    // Closes the bundle as well as dropping its entry. The caller's pointer stays usable, but
    // lookups give null and reads give an error.
    registry.release(bin);
    EXPECT_FALSE(bin->isOpen());
    EXPECT_EQ(bin->find("Meta"), nullptr);
    // The asset is described by hand because find returns nothing on a closed bundle.
    EXPECT_FALSE(bin->read(AssetInfo{kMeta, "Meta", AssetKind::Text, {}, 100.0f, {}}).ok());
    EXPECT_FALSE(registry.isOpen("foresttale/v1/foresttale_bin_v1"));
    EXPECT_EQ(registry.size(), 1u);
    // Releasing null does nothing, so the result of a failed get can be passed straight in.
    registry.release(nullptr);
    EXPECT_EQ(registry.size(), 1u);

    // The same bundle under two keys: release drops the later entry only.
    auto shared = open();
    registry.put("a", shared);
    registry.put("b", shared);
    // The bundle is closed although "a" still refers to it, so "a" remains among the keys but no
    // longer counts as open.
    registry.release(shared);
    EXPECT_EQ(registry.keys(), (std::vector<std::string>{"foresttale/foresttale_preview_v1", "a"}));
    EXPECT_FALSE(registry.isOpen("a"));
    // Keys after a released entry are found in their new places.
    auto again = open();
    // "b" was dropped above, so it is added anew at the end, behind the closed "a".
    registry.put("b", again);
    EXPECT_EQ(registry.get("b"), again);
    EXPECT_EQ(registry.get("foresttale/foresttale_preview_v1"), newer);
    // Removing the first entry moves "a" and "b" from places 1 and 2 to 0 and 1. A stale position
    // for "b" would point past the end of the table.
    registry.release(registry.get("foresttale/foresttale_preview_v1"));
    EXPECT_EQ(registry.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(registry.get("b"), again);

    // Unloaded from elsewhere: the entry stays but reads as absent.
    auto loose = open();
    registry.put("c", loose);
    // Closes bundles without telling the registry, so get has to check that a bundle is still open
    // before returning it.
    Bundle::unloadAll();
    EXPECT_FALSE(loose->isOpen());
    EXPECT_FALSE(newer->isOpen());
    EXPECT_EQ(registry.get("c"), nullptr);
    // The closed entries for "a", "b" and "c" still count towards the size.
    EXPECT_EQ(registry.size(), 3u);

    auto last = open();
    registry.put("d", last);
    // Unlike unloadAll, this empties the table too, including the entries whose bundles were
    // already closed.
    registry.releaseAll();
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_FALSE(last->isOpen());
}
