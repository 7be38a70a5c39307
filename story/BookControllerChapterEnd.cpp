// Chapter and book end of the reading session: the end page, the chapter index, the
// chapter's statistics and the finished book.
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/BookController.h"

// Closes a chapter by showing the end page, then moving the index on and saving a snapshot for the
// new chapter. A second call for a finished chapter does nothing; the automatic reader bypasses
// that guard and leaves the index where it is. The statistics are handed over and counted
// separately from the index, and a finished book is marked in its own record.
void BookController::EndCurrentChapter() {
    if (!aiWorking()) {
        if (CurrentChapterHasBeenFinished) return;
        CurrentChapterHasBeenFinished = true;
    }
    // Filling the end page closes the chapter's statistics before the index moves on.
    if (screen()) screen()->ShowEndChapterWindow(false, false);
    if (!aiWorking()) IncCurrentChapter();
    if (services_->HasAnalytics()) services_->UpdateAnalyticsSegmentation();
}

void BookController::IncCurrentChapter() {
    CurrentChapterIndex += 1;
    engine::log::info("IncCurrentChapter " + std::to_string(CurrentChapterIndex));
    const size_t gridChapters = LoadData.AssetsGrid ? LoadData.AssetsGrid->Chapters.size() : 0;
    engine::log::info("IncCurrentChapter LoadData.AssetsGrid.Chapters.Count = " +
                      std::to_string(gridChapters));
    LoadData.WasCurrentChapterPaid = false;
    SaveSnapshot(ESnapshotType::LastDialogPhrase);
}

void BookController::FinishCurrentChapter() {
    SaveLoadData& data = SaveLoad->Data;
    if (data.ChapterAnalytics && services_->HasAnalytics()) {
        services_->FinishChapterPassing(data.ChapterAnalytics->Copy().value_or(*data.ChapterAnalytics), true);
        if (services_->BuildForTesters()) {
            const int total = data.Stats ? data.Stats->TotalChaptersCount : 0;
            // Uses the index before it moves on: index 2 reports chapter 3, and after
            // IncCurrentChapter it would report 4. The total gets its one added here because the
            // counter rises only below.
            services_->TesterFinishedChapter(data.ChapterAnalytics->UniqueID, GetCurrentChapterN(),
                                             engine::number::roundToInt(data.ChapterAnalytics->Duration),
                                             total + 1);
        }
    }
    data.IsActiveChapter = false;
    // Reset only after the report above has read it. The counters below rise even when there was
    // no record to report.
    data.ChapterAnalytics.reset();
    if (!data.Stats) data.Stats = UserStats{};
    data.Stats->TotalChaptersCount += 1;
    data.Stats->ChaptersFromAskRate += 1;
    data.Stats->ChaptersFromAskSocial += 1;
    SaveLoad->Save(true);
}

// Both marks must be set before the write-back, which copies LoadData into the save's record
// without saving it.
void BookController::FinishBook() {
    LoadData.IsFinished = true;
    LoadData.readingProgress = ReadingProgress::Finished;
    WriteBackLoadData();
    services_->OnPassStory();
}
