// Chapter load: a large chapter's flow file and its strings read into the flow records
// by the functions the content access calls, against a plain nlohmann parse of the same
// bytes into a JSON tree (the baseline), in the same process. The flow file alone is also
// read into its records side by side with a RapidJSON and a simdjson document parse of the
// same bytes, where those libraries were found (the game does not link them).
#include "bench/support/PeakMemory.h"
#include "bench/support/SyntheticBook.h"
#include "story/AJFlowPlayer.h"
#include "story/BookFiles.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#if STORIES_BENCH_RAPIDJSON
#include <rapidjson/document.h>
#endif
#if STORIES_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace {

const benchdata::SyntheticChapter& largestChapter() {
    const auto& book = benchdata::largeBook();
    const benchdata::SyntheticChapter* largest = &book.chapters.front();
    for (const auto& chapter : book.chapters)
        if (chapter.flowText.size() > largest->flowText.size()) largest = &chapter;
    return *largest;
}

void describe(benchmark::State& state, const benchdata::SyntheticChapter& chapter) {
    const size_t bytes = chapter.flowText.size() + chapter.stringsText.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["objects"] = static_cast<double>(chapter.objects);
    state.counters["flow_MB"] = static_cast<double>(chapter.flowText.size()) / 1e6;
    state.counters["strings_MB"] = static_cast<double>(chapter.stringsText.size()) / 1e6;
    benchdata::reportPeakMemory(state);
}

void ChapterLoadRecords(benchmark::State& state) {
    const auto& chapter = largestChapter();
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        auto flow = ReadChapterFlow(chapter.flowText);
        auto strings = ReadBookStrings(chapter.stringsText);
        if (!flow || !strings) {
            state.SkipWithError((flow ? strings.error() : flow.error()).c_str());
            break;
        }
        benchmark::DoNotOptimize(flow->Objects.data());
        benchmark::DoNotOptimize(strings->Data.size());
    }
    describe(state, chapter);
}

void ChapterLoadNlohmannTree(benchmark::State& state) {
    const auto& chapter = largestChapter();
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        auto flow = nlohmann::json::parse(chapter.flowText);
        auto strings = nlohmann::json::parse(chapter.stringsText);
        benchmark::DoNotOptimize(flow.size());
        benchmark::DoNotOptimize(strings.size());
    }
    describe(state, chapter);
}

void describeFlow(benchmark::State& state, const benchdata::SyntheticChapter& chapter) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chapter.flowText.size()));
    state.counters["objects"] = static_cast<double>(chapter.objects);
    state.counters["flow_MB"] = static_cast<double>(chapter.flowText.size()) / 1e6;
    benchdata::reportPeakMemory(state);
}

// The flow file alone into its records, as the side-by-side rows below parse it.
void FlowRecords(benchmark::State& state) {
    const auto& chapter = largestChapter();
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        auto flow = ReadChapterFlow(chapter.flowText);
        if (!flow) {
            state.SkipWithError(flow.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(flow->Objects.data());
    }
    describeFlow(state, chapter);
}

#if STORIES_BENCH_RAPIDJSON
// A RapidJSON document (DOM) parse of the flow file, copying its strings as records do.
void FlowRapidJson(benchmark::State& state) {
    const auto& chapter = largestChapter();
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(chapter.flowText.data(), chapter.flowText.size());
        if (document.HasParseError()) {
            state.SkipWithError("rapidjson does not parse the flow file");
            break;
        }
        benchmark::DoNotOptimize(document.MemberCount());
    }
    describeFlow(state, chapter);
}
#endif

#if STORIES_BENCH_SIMDJSON
// A simdjson document (DOM) parse of the flow file, its parser reused as simdjson means it.
void FlowSimdJson(benchmark::State& state) {
    const auto& chapter = largestChapter();
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(chapter.flowText);
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        simdjson::dom::element document;
        if (parser.parse(padded).get(document) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson does not parse the flow file");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    describeFlow(state, chapter);
}
#endif

// For information: the records plus the flow player's object table built from them, as a
// reading session does before the first line shows.
void ChapterLoadWithObjectTable(benchmark::State& state) {
    const auto& book = benchdata::largeBook();
    const auto& chapter = largestChapter();
    BookContentFiles files;
    files.Base = ReadBookBase(book.baseText).value();
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        auto flow = ReadChapterFlow(chapter.flowText);
        auto strings = ReadBookStrings(chapter.stringsText);
        if (!flow || !strings) {
            state.SkipWithError("chapter files do not read");
            break;
        }
        files.ChapterFlow = std::move(*flow);
        files.ChapterStrings = std::move(*strings);
        AJFlowPlayer player({&files, nullptr, nullptr, nullptr});
        player.LoadChapterObjects();
        benchmark::DoNotOptimize(player.ObjectsList().size());
    }
    describe(state, chapter);
}

} // namespace

BENCHMARK(ChapterLoadRecords)->Name("chapter_load/records")->Unit(benchmark::kMillisecond);
BENCHMARK(ChapterLoadNlohmannTree)->Name("chapter_load/nlohmann_tree")->Unit(benchmark::kMillisecond);
BENCHMARK(ChapterLoadWithObjectTable)
    ->Name("chapter_load/records_and_object_table")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FlowRecords)->Name("chapter_load/flow_records")->Unit(benchmark::kMillisecond);
#if STORIES_BENCH_RAPIDJSON
BENCHMARK(FlowRapidJson)->Name("chapter_load/flow_rapidjson_document")->Unit(benchmark::kMillisecond);
#endif
#if STORIES_BENCH_SIMDJSON
BENCHMARK(FlowSimdJson)->Name("chapter_load/flow_simdjson_document")->Unit(benchmark::kMillisecond);
#endif
