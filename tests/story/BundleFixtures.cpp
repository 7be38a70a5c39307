/*
 * Builds the images, sounds, JSON texts and manifests of a small book in memory and packs them
 * with libzip into bundle files under a server folder. writeFixtureBook drives the work: it makes
 * the assets with the helpers here, then calls writeBundle for the preview, the base resources,
 * the bin data and each chapter. bundleKey gives the file names, and copyPackaged takes the same
 * keys, so a bundle must be written before it can be copied. catalogueFor only returns text; its
 * ids and versions have to match the books written if a test is to load them.
 */
#include "BundleFixtures.h"

#include "engine/render/ImageCodec.h"

#include <zip.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bundle_fixtures {

// An existing archive is emptied first, so a rewrite leaves no old entries. Two assets with the
// same path end as one zip entry holding the later bytes, but as two manifest items.
void writeBundle(const fs::path& file, const std::vector<FixtureAsset>& assets) {
    fs::create_directories(file.parent_path());
    int error = 0;
    zip_t* archive = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + file.string());
    nlohmann::json manifest = {{"assets", nlohmann::json::array()}};
    std::vector<std::string> keep; // libzip reads the buffers at close
    // Room for each asset plus the manifest means push_back never reallocates. A reallocation
    // would move the strings, and the pointers already given to libzip could then dangle, above
    // all for short strings stored inside the string object.
    keep.reserve(assets.size() + 1);
    auto add = [&](const std::string& name, const std::string& bytes) {
        keep.push_back(bytes);
        // The final 0 tells libzip not to free the buffer, since keep owns it.
        zip_source_t* source = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("zip add");
    };
    for (const auto& asset : assets) {
        nlohmann::json item = {{"path", asset.path}, {"kind", asset.kind}};
        // The key is left out, not written as null, for an asset without a sprite list.
        if (!asset.sprites.is_null()) item["sprites"] = asset.sprites;
        manifest["assets"].push_back(item);
        add(asset.path, asset.bytes);
    }
    // The manifest goes in last because the loop above is what fills it; it takes the one extra
    // slot reserved in keep.
    add("manifest.json", manifest.dump());
    // libzip does the real writing here, so a full disk or a bad path may show up only in this
    // result.
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + file.string());
}

// The image is one opaque colour, which lets a test tell images apart by a single pixel or by
// their size. The returned string is raw file data and may hold zero bytes.
std::string pngBytes(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    engine::PixelBuffer pixels(width, height);
    pixels.fill(red, green, blue, 255);
    auto encoded = engine::encodePng(pixels);
    if (!encoded) throw std::runtime_error("png: " + encoded.error());
    return std::string(encoded->begin(), encoded->end());
}

// A silent clip of 80 samples at 8000 Hz lasts 10 ms and takes 204 bytes: a 44-byte header and 160
// bytes of samples.
std::string wavBytes() {
    const int rate = 8000, samples = 80;
    std::string out;
    // Both helpers copy the number as it lies in memory, so the header depends on a little-endian
    // host.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes + 160 of data =
    // 196.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM, and the 1 after it is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    // One mono 16-bit sample takes 2 bytes, hence 16000 bytes a second and a block size of 2.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    out.append(samples * 2, '\0');
    return out;
}

// Only the id is lowered; the name is used as given, so callers must lower it themselves.
// "MixedCase_Book" with "v1/x" gives "mixedcase_book/v1/x".
std::string bundleKey(const std::string& id, const std::string& name) {
    std::string lower = id;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower + "/" + name;
}

namespace {

std::string lowerId(const std::string& id) {
    std::string lower = id;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// With "English" and "Book" the name becomes "Book English" and the description "About Book", so a
// test can see which language and which file a text came from.
nlohmann::json strings(const std::string& language, const std::string& prefix) {
    return {{"Data",
             {{"BookName", prefix + " " + language},
              {"BookDescription", "About " + prefix},
              {"DefaultPlayerName", language == "Russian" ? "Алиса" : "Alice"},
              {"LongLine", "a line longer than ten"}}}};
}

} // namespace

// The id keeps its case in asset paths but is lowered in bundle file names. Versions are part of
// each file name, so several versions of one book can lie side by side.
void writeFixtureBook(const fs::path& serverRoot, const FixtureBookOptions& o) {
    const fs::path root = serverRoot / "bundles" / "android";
    const std::string low = lowerId(o.id);
    const std::string base = "Assets/Bundles/" + o.id + "/";
    const std::string v = o.version;
    auto text = [](const std::string& path, const nlohmann::json& json) {
        return FixtureAsset{path, "text", json.dump()};
    };

    writeBundle(root / bundleKey(o.id, low + "_preview_v" + v),
                {{base + "Preview/Covers/Russian/PreviewCover.png", "sprite", pngBytes(4, 6, 200, 10, 10)},
                 {base + "Preview/Covers/Logo/EnglishLogo.png", "sprite", pngBytes(3, 1, 10, 10, 200)},
                 text(base + "Preview/English.json", strings("English", "Book")),
                 text(base + "Preview/Russian.json", strings("Russian", "Книга"))});

    std::vector<FixtureAsset> resources;
    for (const char* kind : {"adventure", "romantic", "drama", "battle", "fear"})
        resources.push_back({base + "BaseResources/Music/" + kind + ".wav", "audio", wavBytes()});
    writeBundle(root / bundleKey(o.id, low + "_baseresources_v" + v), resources);

    // River and forest have images in chapters 1 and 2, and "birds" has a sound in chapter 1. No
    // bundle holds "nowhere_bg" or "wind".
    nlohmann::json meta = {
        {"UniqueID", o.id},
        {"CurrenciesInOrderOfUI", {"keys", "premium", "gold"}},
        {"IntroLocation", 0},
        {"ChaptersEntryPoints", {"0xC1", "0xC2", "0xC3"}},
        {"Characters",
         {{{"AID", "ch_teller"},
           {"BaseNameInAtlas", "Teller"},
           {"AtlasFileName", ""},
           {"DisplayName", "Teller"}},
          {{"AID", "ch_anna"},
           {"BaseNameInAtlas", "Anna"},
           {"AtlasFileName", "anna,anna_extra"},
           {"DisplayName", "Anna"}},
          {{"AID", "ch_wolf"},
           {"BaseNameInAtlas", "Sec_Wolf"},
           {"AtlasFileName", "wolf"},
           {"DisplayName", "Wolf"}}}},
        {"Locations",
         {{{"AID", "loc_river"}, {"ID", 1}, {"SpriteName", "river_bg"}, {"SoundIdleName", "birds"}},
          {{"AID", "loc_forest"}, {"ID", 2}, {"SpriteName", "forest_bg"}, {"SoundIdleName", "birds"}},
          {{"AID", "loc_nowhere"}, {"ID", 3}, {"SpriteName", "nowhere_bg"}, {"SoundIdleName", "wind"}}}}};
    nlohmann::json chapters = nlohmann::json::array();
    // Chapter 3 lists loc_forest, whose image is packed only with chapter 2, so it depends on an
    // earlier chapter's bundle.
    const nlohmann::json grid[] = {
        {{"CharactersIDs", {"ch_teller", "ch_anna", "ch_missing"}}, {"LocationsIDs", {"loc_river"}}},
        {{"CharactersIDs", {"ch_wolf", "ch_anna"}}, {"LocationsIDs", {"loc_forest"}}},
        {{"CharactersIDs", nlohmann::json::array()}, {"LocationsIDs", {"loc_forest"}}}};
    // The grid length is separate from the number of chapters written. Values above 3 still give
    // three entries, and 0 gives an empty list.
    for (int c = 0; c < o.gridChapters && c < 3; ++c)
        chapters.push_back(grid[c]);
    nlohmann::json baseFile = {
        {"GlobalVariables",
         {{{"Namespace", "Currency"},
           {"Variables", {{{"Variable", "Gold"}, {"Type", "Integer"}, {"Value", "0"}}}}}}},
        {"SharedObjs", nlohmann::json::array()}};
    writeBundle(root / bundleKey(o.id, "v" + v + "/" + low + "_bin_v" + v),
                {text(base + "Bin/Meta.json", meta), text(base + "Bin/Base.json", baseFile),
                 text(base + "Bin/AssetsByChapters.json", {{"Chapters", chapters}}),
                 text(base + "Bin/SharedStrings/English.json", strings("English", "Shared")),
                 text(base + "Bin/SharedStrings/Russian.json", strings("Russian", "Общие"))});

    for (int c = 1; c <= o.chapters; ++c) {
        const std::string folder = base + "Chapter" + std::to_string(c) + "/";
        nlohmann::json flow = {
            {"Objects",
             {{{"Type", "FlowFragment"},
               {"EType", "FlowFragment"},
               {"Properties", {{"Id", "0xC" + std::to_string(c)}, {"TechnicalName", "Chapter"}}}}}}};
        // Chapters count from 1, so the default of 0 matches none and each flow keeps just its one
        // fragment.
        if (c == o.chapterWithoutKind)
            flow["Objects"].push_back({{"Type", "Hub"}, {"Properties", {{"Id", "0xH" + std::to_string(c)}}}});
        std::vector<FixtureAsset> assets = {
            text(folder + "Flow.json", flow),
            text(folder + "Strings/English.json",
                 {{"Data", {{"Line1", "Chapter " + std::to_string(c) + " line"}}}}),
            text(folder + "Strings/Russian.json", {{"Data", {{"Line1", "Глава " + std::to_string(c)}}}})};
        if (c == 1) {
            // Anna_Happy is in both atlases, at x 4 here and at x 0 in the extra one, and the two
            // fill colours differ, so a test can tell which atlas supplied it.
            assets.push_back(
                {folder + "Atlases/anna.png", "atlas", pngBytes(8, 4, 1, 2, 3),
                 nlohmann::json{{{"name", "Anna_Base"}, {"x", 0}, {"y", 0}, {"w", 4}, {"h", 4}},
                                {{"name", "Anna_Happy"}, {"x", 4}, {"y", 0}, {"w", 4}, {"h", 4}}}});
            assets.push_back(
                {folder + "Atlases/anna_extra.png", "atlas", pngBytes(8, 4, 4, 5, 6),
                 nlohmann::json{{{"name", "Anna_Happy"}, {"x", 0}, {"y", 0}, {"w", 4}, {"h", 4}},
                                {{"name", "Anna_Dress"}, {"x", 4}, {"y", 0}, {"w", 4}, {"h", 2}}}});
            assets.push_back({folder + "Locations/river_bg.png", "sprite", pngBytes(5, 5, 0, 0, 255)});
            assets.push_back({folder + "Sounds/birds.wav", "audio", wavBytes()});
        }
        if (c == 2) {
            assets.push_back(
                {folder + "Atlases/wolf.png", "atlas", pngBytes(2, 2, 9, 9, 9),
                 nlohmann::json{{{"name", "Sec_Wolf"}, {"x", 0}, {"y", 0}, {"w", 2}, {"h", 2}}}});
            assets.push_back({folder + "Locations/forest_bg.png", "sprite", pngBytes(6, 3, 0, 255, 0)});
        }
        writeBundle(root / bundleKey(o.id, "v" + v + "/" + low + "_chapter" + std::to_string(c) + "_v" + v),
                    assets);
    }
}

// The key is the same under both roots. copy_file throws when the source is absent, and an older
// packaged copy is replaced.
void copyPackaged(const fs::path& serverRoot, const fs::path& packagedRoot, const std::string& key) {
    const fs::path from = serverRoot / "bundles" / "android" / key;
    const fs::path to = packagedRoot / key;
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

std::string catalogueFor(const std::vector<CatalogueBook>& books) {
    nlohmann::json list = nlohmann::json::array();
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& book : books) {
        list.push_back(
            {{"UniqueID", book.id},
             {"Tags", {"tag_fixture"}},
             {"BundleInfo",
              {{{"BinVersion", book.version},
                {"BaseResourcesVersion", book.version},
                {"PreviewVersion", book.version},
                {"AvailableChapters", book.chapters},
                {"AvailableChaptersForVIP", book.chapters},
                {"TranslationAvailability",
                 {{{"LanguageCode", "en"}, {"IsAvailable", true}, {"EnglishName", "English"}},
                  {{"LanguageCode", "ru"}, {"IsAvailable", true}, {"EnglishName", "Russian"}}}}}}}});
        // Each id also goes into the single genre "All", in the same order as the books.
        ids.push_back(book.id);
    }
    return nlohmann::json{{"Books", list}, {"Genres", {{{"ID", "All"}, {"Books", ids}}}}}.dump();
}

} // namespace bundle_fixtures
