// Flow: the flow player walking every chapter of the large synthetic book without a
// screen, the way a reader walks it: Play after every object, instructions run, conditions
// evaluated, choices taken in turn.
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "bench/support/SyntheticBook.h"
#include "engine/audio/AudioClip.h"
#include "story/AJFlowPlayer.h"
#include "story/AutoRead.h"
#include "story/BookFiles.h"
#include "story/BookFilesContent.h"
#include "story/StoryScript.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// One chapter's files and a flow player with its object table loaded; the host and
// script seams do nothing but note where the chapter ends.
class ChapterWalk : public IFlowPlayerHost, public IStoryScriptEffects {
  public:
    ChapterWalk(const benchdata::SyntheticBook& book, const benchdata::SyntheticChapter& chapter)
        : entry_(chapter.entryId) {
        files_.Base = ReadBookBase(book.baseText).value();
        files_.SharedStrings = ReadBookStrings(book.sharedStringsText).value();
        files_.ChapterFlow = ReadChapterFlow(chapter.flowText).value();
        files_.ChapterStrings = ReadBookStrings(chapter.stringsText).value();
        player_.SetServices({&files_, nullptr, nullptr, nullptr});
        player_.Init(book.id, this, {}, {}, start_);
        player_.LoadChapterObjects();
    }

    // Walks from the chapter's entry to its end; returns the objects the flow reached.
    size_t walk(bool runScript) {
        ended_ = false;
        player_.ClearCurrentObj();
        player_.UpdateBookVariables(&initial(), start_);
        player_.Load(entry_);
        size_t reached = 1;
        while (!ended_) {
            const AJObj& object = *player_.CurrentObj();
            int way = 0;
            if (object.EType == AJType::Instruction) {
                if (runScript && RunInstruction(player_, object.Properties.Expression, *this) !=
                                     EInstructionOutcome::Finished)
                    throw std::runtime_error("the walk stopped at " + std::string(object.Properties.Id));
            } else if (object.EType == AJType::Condition) {
                if (runScript)
                    way = CheckConditionExpression(object.Properties.Expression, player_.GetBookVariables())
                              ? 0
                              : 1;
            } else if (player_.CurrentObjBranches().size() > 1) {
                way = static_cast<int>(choices_++ % player_.CurrentObjBranches().size());
            }
            player_.Play(way);
            reached += !ended_;
        }
        return reached;
    }

  private:
    const StoryVariables& initial() {
        if (!initial_) initial_ = std::make_unique<StoryVariables>(player_.GetBookVariables());
        return *initial_;
    }

    void EndCurrentChapter() override { ended_ = true; }
    std::string GetBookID() const override { return "BenchSaga"; }
    int GetCurrentChapterN() const override { return 1; }
    std::string GetCurrentChapterVersion() const override { return "1"; }
    std::optional<KarmaIndicator> GetKarmaIndicator() const override { return std::nullopt; }
    bool IsRewardButtonMarked() const override { return false; }
    float GetCostRewardButtonChoise() const override { return 1; }
    void ClearRewardButtonMark() override {}

    BookContentFiles files_;
    AJFlowPlayer player_;
    std::string entry_;
    SafeCurrenciesData start_{5, 100, 0};
    std::unique_ptr<StoryVariables> initial_;
    size_t choices_ = 0;
    bool ended_ = false;
};

std::vector<std::unique_ptr<ChapterWalk>> loadBook() {
    const auto& book = benchdata::largeBook();
    std::vector<std::unique_ptr<ChapterWalk>> walks;
    for (const auto& chapter : book.chapters)
        walks.push_back(std::make_unique<ChapterWalk>(book, chapter));
    return walks;
}

void walkBook(benchmark::State& state, bool runScript) {
    benchdata::QuietLog quiet; // conditions log their evaluation
    auto walks = loadBook();
    benchdata::resetPeakMemory();
    size_t objects = 0;
    try {
        for (auto _ : state)
            for (auto& walk : walks)
                objects += walk->walk(runScript);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.SetItemsProcessed(static_cast<int64_t>(objects));
    state.counters["objects_per_walk"] =
        state.iterations() ? static_cast<double>(objects) / static_cast<double>(state.iterations()) : 0.0;
    benchdata::reportPeakMemory(state);
}

// The walk the reader builds on: flow player, story script and conditions.
void FlowPlayerWalk(benchmark::State& state) {
    walkBook(state, true);
}

// The flow player's own share: Play alone (instructions not run, conditions take output 0).
void FlowPlayerPlayOnly(benchmark::State& state) {
    walkBook(state, false);
}

} // namespace

BENCHMARK(FlowPlayerWalk)->Name("flow/player_walk")->Unit(benchmark::kMillisecond);
BENCHMARK(FlowPlayerPlayOnly)->Name("flow/player_play_only")->Unit(benchmark::kMillisecond);

namespace {

// A tenth of a second of silence as a WAV file: the book's music needs clips to switch to.
engine::AudioClipPtr silentClip(const std::string& name) {
    const uint32_t samples = 2205, dataBytes = samples * 2;
    std::vector<uint8_t> wav;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&](const char* text) { wav.insert(wav.end(), text, text + 4); };
    tag("RIFF"), put(36 + dataBytes, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(22050, 4), put(44100, 4), put(2, 2), put(16, 2), tag("data"), put(dataBytes, 4);
    wav.resize(wav.size() + dataBytes, 0);
    return engine::AudioClip::fromBytes(name, std::move(wav)).value();
}

// The automatic reader over the whole synthetic book, every branch of every choice and
// condition, through the book controller and a screen that draws nothing. The rate counts
// the flow objects the reading passes: going back to a branch point passes the objects
// after it again.
void ReaderWalk(benchmark::State& state) {
    benchdata::QuietLog quiet;
    const auto& book = benchdata::largeBook();
    BookFilesContent content;
    content.SetMeta(ReadBookMeta(book.metaText).value());
    content.Base = ReadBookBase(book.baseText).value();
    content.SharedStrings = ReadBookStrings(book.sharedStringsText).value();
    for (const auto& chapter : book.chapters) {
        content.ChapterFlows.push_back(ReadChapterFlow(chapter.flowText).value());
        content.ChapterStrings.push_back(ReadBookStrings(chapter.stringsText).value());
        content.Grid.Chapters.emplace_back();
    }
    for (const char* mood : {"adventure", "romantic", "romance", "drama", "battle", "fear"})
        content.Music[mood] = silentClip(mood);
    size_t passed = 0, reached = 0;
    for (auto _ : state) {
        auto chapters = AutoReadBook(content);
        reached = 0;
        for (const auto& chapter : chapters) {
            passed += chapter.objectsPassed;
            reached += chapter.objectsReached;
            if (!chapter.ok()) {
                state.SkipWithError(("chapter " + std::to_string(chapter.chapterN) +
                                     " was not read to its end" +
                                     (chapter.errors.empty() ? std::string() : ": " + chapter.errors.front()))
                                        .c_str());
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(passed));
    state.counters["objects_per_reading"] =
        state.iterations() ? static_cast<double>(passed) / static_cast<double>(state.iterations()) : 0.0;
    state.counters["objects_reached"] = static_cast<double>(reached);
    state.counters["book_objects"] = static_cast<double>(book.objects);
    benchdata::reportPeakMemory(state);
}

} // namespace

BENCHMARK(ReaderWalk)->Name("flow/reader_walk")->Unit(benchmark::kMillisecond);
