/*
 * Rewinds the saved progress of a book with incomplete content and launches the book again.
 * Activate first turns away calls that come too soon, then picks a target chapter from the saved
 * snapshots, rewrites and saves the record, and only then relaunches, so that the launch finds the
 * rewound progress.
 */
#include "story/BookLoadSolver.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BookController.h"
#include "story/ServerManager.h"

#include <algorithm>

BookLoadSolver::BookLoadSolver(BookController& bookController, SaveLoadSystem* saveLoad)
    : bookController_(bookController), saveLoad_(saveLoad) {}

void BookLoadSolver::Activate(const std::string& bookId, const LoadBookException& exception) {
    // An injected clock comes first, then the current engine's; with neither, the time is 0.
    const double now =
        timeSinceSceneLoad
            ? timeSinceSceneLoad()
            : (engine::Engine::current() ? engine::Engine::current()->time().timeSinceSceneLoad() : 0.0);
    // -1 means no recovery has run yet. After one at 3 s, a call at 12 s is dropped and one at 13
    // s goes through.
    if (LastRecoveringTime != -1 && now - LastRecoveringTime < 10) return;
    // Set before the work below, so a call arriving during the relaunch is already held off.
    LastRecoveringTime = static_cast<float>(now);
    RecoveringWasActivated = true;

    SaveLoadSystem* sls = saveLoad_ ? saveLoad_ : SaveLoadSystem::Instance;
    if (!sls) return;
    BookLoadData record = sls->GetBookData(bookId);
    const StorySnapshot* last = record.GetSnapshot(ESnapshotType::LastDialogPhrase);
    const StorySnapshot* start = record.GetSnapshot(ESnapshotType::LastChapterStart);

    // A missing snapshot counts as -1, so the further of the two wins: phrase 3 and start 2 give
    // 3. A missing chapter bundle moves that to 4, and with four chapters available the cap brings
    // it back to 3.
    int target = std::max(last ? last->CurrentChapterIndex : -1, start ? start->CurrentChapterIndex : -1);
    if (exception.Type == LoadBookExceptionTypeE::NoChapterInABundles) target += 1;
    if (const AvailableBookInfo* book = ServerManager::GetAvailableBookInfo(bookId)) {
        const int available = book->Profile.GetAvailableChaptersCount(sls->Data.VIPSubscriptionState);
        target = std::min(target, available - 1);
    }
    // Without snapshots, or with no chapter available, the target is -1 here and becomes the first
    // chapter.
    target = std::max(target, 0);

    record.ClearAssetsGridAndDonloadedChapterInfo();
    record.NeedToInitializeNewChapter = true;
    engine::log::info("!!_max_index " + std::to_string(target));

    // The chapter start becomes the last position, pointed at the target chapter. Without
    // one, the last position itself is pointed there; the opening then starts the target
    // chapter at its entry point either way.
    std::optional<StorySnapshot> position;
    if (start)
        position = *start;
    else if (last)
        position = *last;
    if (position) {
        // `position` is a copy because the erase below removes the snapshots it was taken from.
        // Both kinds go, leaving one position; other kinds stay.
        position->Type = ESnapshotType::LastDialogPhrase;
        position->CurrentChapterIndex = target;
        std::erase_if(record.Snapshots, [](const StorySnapshot& s) {
            return s.Type == ESnapshotType::LastChapterStart || s.Type == ESnapshotType::LastDialogPhrase;
        });
        record.SetSnapshot(ESnapshotType::LastDialogPhrase, *position);
    }
    sls->SetBookData(bookId, record);
    // The session's record and the saved one are one record.
    if (bookController_.LoadData.ID == bookId) bookController_.LoadData = record;

    bookController_.ClearLastBook();
    bookController_.Services().LoadBook(bookId, false, {});
    if (sls->Data.Stats && sls->Data.Stats->BookLoadSolverExistAtFirstInstall)
        bookController_.Services().SendBookLoadSolverEvent(exception);
}
