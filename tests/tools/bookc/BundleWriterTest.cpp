// What the bundle writer puts in the zip: every asset's bytes as given, pictures and coded
// sounds stored as they are, everything else deflated but the manifest, stored last.
#include "TestSupport.h"

#include "tools/bookc/BundleWriter.h"

namespace bookc::test {
namespace {

// The compression method libzip reads back for an entry; -1 when there is no such entry.
int compressionOf(const std::filesystem::path& file, const std::string& entry) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!zip) return -1;
    zip_stat_t stat;
    zip_stat_init(&stat);
    const int method = zip_stat(zip, entry.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_METHOD)
                           ? static_cast<int>(stat.comp_method)
                           : -1;
    zip_close(zip);
    return method;
}

std::string lastEntryOf(const std::filesystem::path& file) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!zip) return {};
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    const char* name = count > 0 ? zip_get_name(zip, static_cast<zip_uint64_t>(count - 1), 0) : nullptr;
    std::string last = name ? name : "";
    zip_close(zip);
    return last;
}

TEST(BundleWriter, StoresPicturesCodedSoundsAndTheManifestLastAsTheyAreAndDeflatesTheRest) {
    // Repetitive bytes, so a deflated entry differs from a stored one.
    const std::string bytes(5000, 'a');
    struct Case {
        std::string path;
        int method;
    } cases[] = {
        {"Assets/Bundles/B/Preview/Covers/Russian/PreviewCover.png", ZIP_CM_STORE},
        {"Assets/Bundles/B/Chapter1/Sprites/Photo.JPG", ZIP_CM_STORE},
        {"Assets/Bundles/B/Chapter1/Sprites/Photo.jpeg", ZIP_CM_STORE},
        {"Assets/Bundles/B/BaseResources/Music/theme.ogg", ZIP_CM_STORE},
        {"Assets/Bundles/B/BaseResources/Music/theme.mp3", ZIP_CM_STORE},
        {"Assets/Bundles/B/BaseResources/Music/theme.wav", ZIP_CM_DEFLATE},
        {"Assets/Bundles/B/BaseResources/Fonts/DejaVuSans.ttf", ZIP_CM_DEFLATE},
        {"Assets/Bundles/B/Bin/Meta.json", ZIP_CM_DEFLATE},
        {"Assets/Bundles/B/Bin/png", ZIP_CM_DEFLATE},
        {"Assets/Bundles/B.png/Bin/Meta", ZIP_CM_DEFLATE},
    };
    BundleWriter writer;
    for (const Case& c : cases)
        writer.add(c.path, "bytes", bytes);
    ScratchDir dir;
    const auto file = dir.path() / "bundle";
    auto written = writer.write(file);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(compressionOf(file, "manifest.json"), ZIP_CM_STORE);
    EXPECT_EQ(lastEntryOf(file), "manifest.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(compressionOf(file, c.path), c.method);
        EXPECT_EQ(zipEntry(file, c.path), bytes);
    }
}

} // namespace
} // namespace bookc::test
