// Flow: the flow player walking every chapter of the large synthetic book without a
// screen, the way a reader walks it: Play after every object, instructions run, conditions
// evaluated, choices taken in turn.
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "bench/support/SyntheticBook.h"
#include "story/AJFlowPlayer.h"
#include "story/BookFiles.h"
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
                    throw std::runtime_error("the walk stopped at " + object.Properties.Id);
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

// Slot for the automatic reader's own walk over the same book ("flow/reader_walk", target
// over 1 million flow objects a second): register it here once the reader exists, driving
// the reader headless over benchdata::largeBook() and counting objects with
// SetItemsProcessed, as walkBook does. The summary table already lists the row.
