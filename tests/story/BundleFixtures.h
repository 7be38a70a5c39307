#pragma once
// Small content bundles written with libzip for the loader and content-access tests: a
// fixture book whose every bundle kind exists, laid out by bundle key under a server folder
// ("bundles/android/<key>") and, for the probed kinds, under a packaged folder.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace bundle_fixtures {

struct FixtureAsset {
    std::string path;
    std::string kind; // "text", "sprite", "atlas", "audio"
    std::string bytes;
    nlohmann::json sprites = nullptr; // atlases: [{"name","x","y","w","h"}]
};

void writeBundle(const std::filesystem::path& file, const std::vector<FixtureAsset>& assets);
std::string pngBytes(int width, int height, unsigned char red, unsigned char green, unsigned char blue);
std::string wavBytes();

// The fixture book "MixedCase_Book": three chapters, characters with atlases ("anna,
// anna_extra" sharing a sprite name; "wolf"), a teller without an atlas, a grid chapter
// naming a character the meta lacks, and locations listed by chapters 1, 2 and 3, by
// chapters 3 and 2, and by none.
struct FixtureBookOptions {
    std::string id = "MixedCase_Book";
    std::string version = "1";
    int chapters = 3;
    int gridChapters = 3; // entries of the asset grid
    int chapterWithoutKind = 0; // a chapter whose flow holds an object written without "EType"
};
inline FixtureBookOptions withVersion(std::string version) {
    FixtureBookOptions options;
    options.version = std::move(version);
    return options;
}
inline FixtureBookOptions withId(std::string id) {
    FixtureBookOptions options;
    options.id = std::move(id);
    return options;
}
inline FixtureBookOptions withGridChapters(int chapters) {
    FixtureBookOptions options;
    options.gridChapters = chapters;
    return options;
}

// Writes the book's bundles of `options.version` under serverRoot/bundles/android/.
void writeFixtureBook(const std::filesystem::path& serverRoot, const FixtureBookOptions& options = {});
// Copies the probed bundles of the server folder's book into the packaged folder.
void copyPackaged(const std::filesystem::path& serverRoot, const std::filesystem::path& packagedRoot,
                  const std::string& key);
std::string bundleKey(const std::string& id, const std::string& name);

// A catalogue naming the given books (id, bin version, chapters) in "en" and "ru".
struct CatalogueBook {
    std::string id;
    std::string version = "1";
    int chapters = 3;
};
std::string catalogueFor(const std::vector<CatalogueBook>& books);

} // namespace bundle_fixtures
