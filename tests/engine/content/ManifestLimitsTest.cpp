// A bundle's manifest is small and flat: one over its own size cap, or nested deeper than
// the reader goes, is refused before it can take the memory of the game.
#include "engine/content/Bundle.h"

#include "ContentFixtures.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<std::uint8_t> zipWithManifest(const TempDir& dir, const std::string& manifest) {
    return makeZip(dir.path() / "m.zip", {{"manifest.json", manifest}, {"a.txt", "text"}});
}

} // namespace

TEST(BundleManifest, OverItsCapOrTooDeepIsRefused) {
    TempDir dir;
    const std::string entry = R"({"path":"a.txt","kind":"text"})";
    std::string large = R"({"assets":[)" + entry;
    while (large.size() <= Bundle::kMaxManifestBytes)
        large += "," + entry;
    large += "]}";
    struct Case {
        const char* what;
        std::string manifest;
        const char* errorFragment;
    } cases[] = {
        {"a long flat manifest over 64 KB", large, "cap"},
        {"a million opening brackets", std::string(1'000'000, '['), "cap"},
        {"nested deeper than the reader goes", R"({"assets":[)" + std::string(60'000, '[') , "deep"},
        {"a key given twice", R"({"assets":[],"assets":[)" + entry + "]}", "twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bundle = Bundle::openBytes(zipWithManifest(dir, c.manifest));
        ASSERT_FALSE(bundle.ok());
        EXPECT_NE(bundle.error().find(c.errorFragment), std::string::npos) << bundle.error();
    }
    auto fine = Bundle::openBytes(zipWithManifest(dir, R"({"assets":[)" + entry + "]}"));
    ASSERT_TRUE(fine.ok()) << fine.error();
    EXPECT_TRUE((*fine)->find("a", AssetKind::Text));
}
