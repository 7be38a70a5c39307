// `bookc import` as a writer runs it: an export with errors prints each with its file,
// object and reason and writes nothing; a good one writes the linked folder, takes the
// pictures and sounds the assets folder has, lists the ones it will draw, and packs.
#include "tools/bookc/ImportCommand.h"
#include "TestSupport.h"
#include "tools/bookc/ArtLookup.h"
#include "tools/bookc/LinkedFolder.h"
#include "tools/bookc/Linter.h"
#include "tools/bookc/Packer.h"
#include "tools/bookc/Png.h"
#include "tools/bookc/Wav.h"

#include <fstream>
#include <sstream>

namespace bookc::test {
namespace {

namespace fs = std::filesystem;

// Both tests start from this sample. The first changes a copy in its scratch folder, so the
// original stays as it is.
const std::string kOrchard = std::string(STORIES_SOURCE_DIR) + "/content/exports/Orchard.json";

// Runs the command in-process with its two streams captured. Both strings are overwritten on each
// call, so a check always speaks of the latest run.
int run(std::vector<std::string> args, std::string& out, std::string& errors) {
    std::ostringstream o, e;
    int status = runImportCommand(args, o, e);
    out = o.str();
    errors = e.str();
    return status;
}

// Binary mode keeps picture and sound bytes free of line-end translation. The stream is a
// temporary that closes at the end of its statement, so the file is complete when the function
// returns.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ImportCommand, AnExportWithErrorsPrintsEachAndWritesNothing) {
    ScratchDir dir;
    std::ifstream in(kOrchard);
    json e = json::parse(in);
    for (auto& package : e["Packages"])
        for (auto& o : package["Models"]) {
            auto& p = o["Properties"];
            // Two scripts in two objects are broken at once, because the command has to report
            // both in one run and not stop at the first.
            if (p["Id"] == "0x0100000000001113") p["Expression"] = "Currency.Gold *= 2";
            if (p["Id"] == "0x0100000000001202") p["Expression"] = "random(1, 6) > 3";
        }
    write(dir.path() / "Orchard.json", e.dump());
    std::string out, errors;
    EXPECT_EQ(
        run({"--out", (dir.path() / "out").string(), (dir.path() / "Orchard.json").string()}, out, errors),
        1);
    // The message is expected with the bare file name, although the command was given a full path.
    EXPECT_NE(errors.find(
                  "Orchard.json: object 0x0100000000001113: cannot translate \"Currency.Gold *= 2\" into the "
                  "story script: multiplies; the story script only adds, subtracts, divides and sets\n"),
              std::string::npos)
        << errors;
    EXPECT_NE(
        errors.find("Orchard.json: object 0x0100000000001202: cannot translate \"random(1, 6) > 3\" into the "
                    "story script: calls random(); the story script has no functions\n"),
        std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Orchard.json: 2 errors; nothing written"), std::string::npos) << errors;
    // The output folder must not even be created when the export has errors.
    EXPECT_FALSE(fs::exists(dir.path() / "out"));

    EXPECT_EQ(
        run({"--out", (dir.path() / "out").string(), (dir.path() / "nothing.json").string()}, out, errors),
        1);
    // Compared whole and not searched, so an unreadable file has to give this one line and nothing
    // else.
    EXPECT_EQ(errors, "nothing.json: cannot read the file\n");
    // Wrong usage gives 2, while a bad export gives 1. Here --out is missing; in the next call the
    // language code is unknown.
    EXPECT_EQ(run({kOrchard}, out, errors), 2);
    EXPECT_EQ(run({"--out", "x", "--language", "xx", kOrchard}, out, errors), 2);
}

TEST(ImportCommand, TakesTheArtItFindsDrawsTheRestAndPacks) {
    ScratchDir dir;
    const fs::path assets = dir.path() / "assets";
    Image gate(8, 6);
    const std::string gatePng = encodePng(gate);
    // The picture lies in a subfolder and the sound below directly in assets, so finding both
    // shows that the search goes by name through the folders. The bytes are kept for the
    // comparison after packing.
    write(assets / "scenes" / "or_gate.png", gatePng);
    const std::string wind = encodeWav(tone({220}, 0.1, 8000, false), 8000);
    write(assets / "or_wind.wav", wind);
    // An atlas counts only as a pair: the picture and a sprite list with the same base name beside
    // it.
    write(assets / "atlases" / "or_mira.png", encodePng(Image(4, 4)));
    write(assets / "atlases" / "or_mira.json",
          R"({"sprites":[{"name":"OR_Mira_Base","x":0,"y":0,"w":4,"h":4}]})");
    write(assets / "or_robin.png", encodePng(Image(4, 4))); // no sprite list: not an atlas

    std::string out, errors;
    const fs::path linked = dir.path() / "linked";
    ASSERT_EQ(run({"--assets", assets.string(), "--out", linked.string(), kOrchard}, out, errors), 0)
        << errors;
    EXPECT_NE(out.find("imported Orchard: 2 chapters, 3 characters, 2 locations into "), std::string::npos)
        << out;
    // The searches stop at "from " because the path that follows lies in the scratch folder and
    // differs between runs.
    EXPECT_NE(out.find("art: location picture \"or_gate\" from "), std::string::npos) << out;
    EXPECT_NE(out.find("art: ambience clip \"or_wind\" from "), std::string::npos) << out;
    EXPECT_NE(out.find("art: character atlas \"or_mira\" from "), std::string::npos) << out;
    EXPECT_NE(out.find("generated art: location picture \"or_grove\"\n"), std::string::npos) << out;
    // or_robin.png does exist in assets, but it lacks a sprite list, so the atlas is listed among
    // the art to be drawn.
    EXPECT_NE(out.find("generated art: character atlas \"or_robin\"\n"), std::string::npos) << out;
    const fs::path folder = linked / "Orchard";
    EXPECT_TRUE(fs::exists(folder / "Art" / "or_gate.png"));

    Diagnostics problems;
    // The written folder is read back and linted before packing, so the rest of the test works on
    // what reached the disk and not on the importer's memory.
    LinkedFolder book = readLinkedFolder(folder, problems);
    ASSERT_TRUE(problems.empty()) << joinDiagnostics(problems);
    ASSERT_TRUE(lintBook(book.book.book, book.book.compiled).empty());
    ArtFolder art(folder / "Art");
    PackOptions options;
    options.serverDir = dir.path() / "server";
    // The options hold only a pointer, so art has to outlive the packing call below.
    options.art = &art;
    ASSERT_TRUE(writeBundles(packBook(book.book.book, book.book.compiled, options), options).ok());
    const fs::path chapter1 = options.serverDir / "bundles/android/orchard/v1/orchard_chapter1_v1";
    const std::string root = "Assets/Bundles/Orchard/Chapter1/";
    // The packed picture must equal the supplied file byte for byte, so it may not be decoded and
    // encoded again on the way.
    EXPECT_EQ(zipEntry(chapter1, root + "Locations/or_gate.png"), gatePng);
    EXPECT_EQ(zipEntry(chapter1, root + "Sounds/or_wind.wav"), wind);
    EXPECT_TRUE(zipEntry(chapter1, root + "Locations/or_grove.png").has_value()); // drawn
    // value() throws if the bundle has no manifest, which ends the test before anything is parsed.
    auto manifest = json::parse(zipEntry(chapter1, "manifest.json").value());
    for (auto& asset : manifest["assets"])
        if (asset["name"] == "or_mira") {
            EXPECT_EQ(asset["sprites"][0]["name"], "OR_Mira_Base");
        }

    // A found file that is not what its name says stops the import.
    write(assets / "or_grove.png", "GIF89a not a png");
    EXPECT_EQ(run({"--assets", assets.string(), "--out", linked.string(), kOrchard}, out, errors), 1);
    EXPECT_NE(
        errors.find("or_grove.png: the location picture \"or_grove\" is not a picture of its kind (.png)"),
        std::string::npos)
        << errors;
}

} // namespace
} // namespace bookc::test
