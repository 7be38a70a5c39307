// Every chapter of every compiled or imported sample book, read from its bundles and walked
// through every way of every choice and condition: each path ends where a chapter may end,
// and the walk reaches exactly the fragments the compiler says are reachable.
#include "FlowWalker.h"
#include "engine/base/Log.h"
#include "engine/content/Bundle.h"
#include "tools/bookc/Reachability.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace fs = std::filesystem;
using namespace flowtest;

namespace {

// `chapters` is the expected number. It is checked against the entry points in the book's meta
// before the loop uses it to index them.
struct SampleBook {
    const char* id;
    int chapters;
};

// The last two are imported from the narrative tool's sample exports.
constexpr SampleBook kBooks[] = {
    {"ForestTale", 4}, {"RiverRun", 2}, {"Zozizoze_Mini", 1}, {"Orchard", 2}, {"Lighthouse", 1}};

// The cast to unsigned char is required: tolower is undefined for negative values, which a plain
// char can hold.
std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Failures throw, here and in the two helpers below, because they return a value and gtest's
// ASSERT macros need a void function. The exception fails the one book being tested.
std::shared_ptr<engine::Bundle> openBundle(const std::string& key) {
    const fs::path path = fs::path(STORIES_BINARY_DIR) / "content/server/bundles/android" / key;
    auto bundle = engine::Bundle::openFile(path.string());
    if (!bundle) throw std::runtime_error(key + ": " + bundle.error());
    return *bundle;
}

std::string text(const engine::Bundle& bundle, const std::string& path) {
    const auto* asset = bundle.find(path);
    if (!asset) throw std::runtime_error("missing " + path);
    auto content = bundle.readText(*asset);
    if (!content) throw std::runtime_error(content.error());
    return *content;
}

// Unwraps a Result or throws with `what` in front, so a failure names the part of the book that
// could not be read.
template <class T> T must(engine::Result<T> result, const std::string& what) {
    if (!result) throw std::runtime_error(what + ": " + result.error());
    return std::move(result).value();
}

class SampleBooksWalk : public ::testing::TestWithParam<SampleBook> {};

TEST_P(SampleBooksWalk, EveryChapterEndsAndShowsEveryReachableFragment) {
    const SampleBook book = GetParam();
    // Bundle names are in lower case while the asset paths inside keep the id's own case:
    // "foresttale/v1/foresttale_bin_v1" holds "Assets/Bundles/ForestTale/Bin/Meta.json".
    const std::string id = book.id, key = lower(id);
    const std::string root = "Assets/Bundles/" + id + "/";
    engine::log::Capture quiet;

    auto bin = openBundle(key + "/v1/" + key + "_bin_v1");
    BookContentFiles files;
    const auto meta = must(ReadBookMeta(text(*bin, root + "Bin/Meta.json")), "meta");
    files.Base = must(ReadBookBase(text(*bin, root + "Bin/Base.json")), "base");
    files.SharedStrings = must(ReadBookStrings(text(*bin, root + "Bin/SharedStrings/English.json")), "shared");
    ASSERT_EQ(static_cast<int>(meta.ChaptersEntryPoints.size()), book.chapters);

    // Base and the shared strings stay for the whole book; the flow and the chapter strings are
    // replaced in each round, before the walk reads them through `files`.
    for (int n = 1; n <= book.chapters; ++n) {
        SCOPED_TRACE(id + " chapter " + std::to_string(n));
        auto chapter = openBundle(key + "/v1/" + key + "_chapter" + std::to_string(n) + "_v1");
        const std::string flowText = text(*chapter, root + "Chapter" + std::to_string(n) + "/Flow.json");
        files.ChapterFlow = must(ReadChapterFlow(flowText), "flow");
        files.ChapterStrings = must(
            ReadBookStrings(text(*chapter, root + "Chapter" + std::to_string(n) + "/Strings/English.json")), "strings");

        WalkOptions options;
        options.strings = &files;
        options.meta = &meta;
        // Chapters count from 1, entry points from 0.
        const std::string entry = meta.ChaptersEntryPoints[n - 1];
        const FlowWalkReport report = WalkChapter(files.Base, files.ChapterFlow, entry, options);

        // Gathered for the trace below, so that a failed check lists where each path stopped.
        std::string ends;
        for (const auto& end : report.ends)
            ends += std::string(WalkEndName(end.kind)) + "@" + end.objectId + " " + end.message + "\n";
        SCOPED_TRACE(ends);
        EXPECT_EQ(report.count(WalkEnd::Failed), 0);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(report.problems.empty()) << report.problems.front();
        EXPECT_TRUE(report.everyWayTaken());
        // Any of the three proper endings will do, but there must be at least one; no failures
        // alone would also be true of a walk that ended nowhere.
        EXPECT_GT(report.count(WalkEnd::LeftFlowFragment) + report.count(WalkEnd::LeftSubchapter) +
                      report.count(WalkEnd::EndOfBook),
                  0);

        // Worked out from the raw JSON and not from the loaded objects, which gives the walk an
        // independent result to agree with.
        const auto reachable = bookc::reachableFrom(nlohmann::ordered_json::parse(flowText), entry);
        std::set<std::string> shownFragments;
        // The walk reports objects of other kinds too, so they are filtered down to fragments
        // before the sets are compared.
        for (const auto& objectId : report.reached)
            if (reachable.fragments.count(objectId)) shownFragments.insert(objectId);
        EXPECT_EQ(shownFragments, reachable.fragments);
    }
}

INSTANTIATE_TEST_SUITE_P(Books, SampleBooksWalk, ::testing::ValuesIn(kBooks),
                         [](const auto& info) { return std::string(info.param.id); });

} // namespace
