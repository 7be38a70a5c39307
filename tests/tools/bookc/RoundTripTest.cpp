// Each sample book, compiled, written out in the narrative tool's full export shape (one
// file, and the folder with a manifest) and imported back, gives the same linked files; a
// linked book's folder reads back as it was written.
#include "TestSupport.h"
#include "tools/bookc/ExportWriter.h"
#include "tools/bookc/Importer.h"
#include "tools/bookc/LinkedFolder.h"
#include "tools/bookc/Linter.h"

#include <fstream>

namespace bookc::test {
namespace {

namespace fs = std::filesystem;

// Key order inside an object aside, as the reader matches keys by name.
nlohmann::json plain(const json& value) {
    // Parsing the dump gives a plain nlohmann::json, which keeps object keys sorted, so
    // {"b":1,"a":2} and {"a":2,"b":1} compare equal. The order of array items still counts.
    return nlohmann::json::parse(value.dump());
}

// The loops run over want, the book as first built, and look up each item in got. A failed ASSERT
// leaves only this function, so the calling test goes on with its next check.
void expectSameLinkedFiles(const CompiledBook& got, const CompiledBook& want) {
    EXPECT_EQ(plain(got.meta), plain(want.meta)) << "Bin/Meta.json";
    EXPECT_EQ(plain(got.base), plain(want.base)) << "Bin/Base.json";
    EXPECT_EQ(plain(got.grid), plain(want.grid)) << "Bin/AssetsByChapters.json";
    ASSERT_EQ(got.sharedStrings.size(), want.sharedStrings.size());
    for (auto& [language, file] : want.sharedStrings)
        EXPECT_EQ(plain(got.sharedStrings.at(language)), plain(file)) << "Bin/SharedStrings/" << language;
    for (auto& [language, file] : want.previewStrings)
        EXPECT_EQ(plain(got.previewStrings.at(language)), plain(file)) << "Preview/Strings/" << language;
    // The counts must agree before the loop indexes both lists with the same n.
    ASSERT_EQ(got.chapters.size(), want.chapters.size());
    for (size_t n = 0; n < want.chapters.size(); ++n) {
        SCOPED_TRACE("chapter " + std::to_string(n + 1));
        EXPECT_EQ(got.chapters[n].entryId, want.chapters[n].entryId);
        EXPECT_EQ(plain(got.chapters[n].flow), plain(want.chapters[n].flow)) << "Flow.json";
        for (auto& [language, file] : want.chapters[n].strings)
            EXPECT_EQ(plain(got.chapters[n].strings.at(language)), plain(file)) << "Strings/" << language;
    }
}

class SampleRoundTrip : public ::testing::TestWithParam<const char*> {};

// Writes both export shapes from one build, then puts each through the same read, import and
// compare steps. The first build is the reference throughout.
TEST_P(SampleRoundTrip, TheFullExportImportsBackToTheSameLinkedFiles) {
    BuildResult built = buildFile(sampleBook(GetParam()));
    ASSERT_TRUE(built.ok()) << joinDiagnostics(built.diagnostics);
    const LinkedBook linked{built.book, built.compiled};
    const ToolSettings settings = toolSettingsOf(built.book, built.compiled);
    ScratchDir dir;
    const fs::path oneFile = dir.path() / (built.book.id + ".json");
    // The unnamed stream is destroyed at the end of this statement, which closes the file and
    // flushes it before it is read below.
    std::ofstream(oneFile) << fullExport(linked, settings).dump(1);
    const fs::path folder = dir.path() / "folder" / built.book.id;
    ASSERT_TRUE(writeExportFolder(linked, settings, folder).ok());

    for (const fs::path& exported : {oneFile, folder}) {
        // The two names differ by the ".json" ending, so a failure shows which shape it came from.
        SCOPED_TRACE(exported.filename().string());
        Diagnostics problems;
        ToolExport source = readToolExport(exported, problems);
        // Ends the whole test, so if the single file can't be read the folder is not tried.
        ASSERT_TRUE(problems.empty()) << joinDiagnostics(problems);
        for (auto& object : source.objects)
            EXPECT_FALSE(object.json.contains("EType")) << "the tool writes only \"Type\"";
        // The second argument is left empty: the test hands in none of the settings that it
        // compares below.
        ImportResult imported = importExport(source, {});
        ASSERT_TRUE(imported.ok()) << joinDiagnostics(imported.diagnostics);
        expectSameLinkedFiles(imported.book.compiled, built.compiled);
        EXPECT_EQ(imported.settings.allowed, settings.allowed);
        EXPECT_EQ(imported.settings.weaponCharacters, settings.weaponCharacters);
        EXPECT_EQ(imported.settings.fullHeightPortraits, settings.fullHeightPortraits);
    }
}

INSTANTIATE_TEST_SUITE_P(Books, SampleRoundTrip,
                         ::testing::Values("ForestTale", "RiverRun", "Zozizoze_Mini"));

// The first half writes a linked folder and reads it back; the second damages one file in that
// folder and reads it again.
TEST(LinkedFolder, ReadsBackAsWrittenAndRefusesAnObjectWithoutAKind) {
    BuildResult built = buildFile(sampleBook("RiverRun"));
    ASSERT_TRUE(built.ok());
    const ToolSettings settings = toolSettingsOf(built.book, built.compiled);
    ScratchDir dir;
    const fs::path folder = dir.path() / "RiverRun";
    ASSERT_TRUE(writeLinkedFolder({built.book, built.compiled}, settings, folder).ok());
    ASSERT_TRUE(isLinkedFolder(folder));

    Diagnostics problems;
    LinkedFolder read = readLinkedFolder(folder, problems);
    ASSERT_TRUE(problems.empty()) << joinDiagnostics(problems);
    expectSameLinkedFiles(read.book.compiled, built.compiled);
    EXPECT_EQ(read.settings.fullHeightPortraits, true);
    // The linter runs on the book as read from disk, so the folder has to restore enough of it to
    // pass every rule again.
    EXPECT_TRUE(lintBook(read.book.book, read.book.compiled).empty());
    EXPECT_EQ(read.book.book.characters.size(), built.book.characters.size());
    // Cards and characters are not covered by expectSameLinkedFiles(), so they are compared here.
    EXPECT_EQ(read.book.compiled.chapters[0].cards, built.compiled.chapters[0].cards);

    // A flow object edited to lose its kind is refused by name, as the game refuses it.
    json flow = built.compiled.chapters[1].flow;
    // Taken before the edit, because the expected message names the object by its id. Index 1 is
    // the second chapter, which is why the edited flow goes to Chapter2.
    std::string id = flow["Objects"][3]["Properties"]["Id"];
    flow["Objects"][3].erase("EType");
    std::ofstream(folder / "Chapter2/Flow.json") << flow.dump();
    problems.clear();
    readLinkedFolder(folder, problems);
    // One damaged object must give one problem, with no further reports following from it.
    ASSERT_EQ(problems.size(), 1u);
    // The path starts at the book's folder, not at the scratch directory, so the text is the same
    // on every run.
    EXPECT_EQ(problems[0].text(),
              "RiverRun/Chapter2/Flow.json: object " + id + ": the object has no kind (\"EType\")");
}

} // namespace
} // namespace bookc::test
