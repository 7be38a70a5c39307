#include "home/UIManager.h"

#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/FullBookInfo.h"

#include <algorithm>
#include <cmath>

void UIManager::LoadBook(const std::string& bookId, bool toRestart) {
    if (playLaunchClick) playLaunchClick();
    SaveLoadSystem* sls = SaveLoadSystem::Instance;
    if (!sls) return;
    const ReadingProgress progress = FullBookInfo::GetReadingProgress(bookId);
    if (progress == ReadingProgress::Finished || progress == ReadingProgress::LastAvailableChapter ||
        toRestart)
        sls->RemoveBookData(bookId);
    const bool newChapter = FullBookInfo::IsNewChapterToStart(bookId);
    if (newChapter) {
        BookLoadData record = sls->GetBookData(bookId);
        record.WasCurrentChapterPaid = true;
        record.NeedToInitializeNewChapter = true;
        sls->SetBookData(bookId, record);
    }
    auto start = [this, bookId, newChapter] {
        auto load = [this, bookId, newChapter](bool connected) {
            if (connected) loadBundles(bookId, !newChapter);
        };
        if (checkConnection)
            checkConnection(load);
        else
            load(true);
    };
    if (showLoadingScreen)
        showLoadingScreen(bookId, start);
    else
        start();
}

void UIManager::loadBundles(const std::string& bookId, bool continueChapter) {
    BundlesController* bundles = BundlesC.get() ? BundlesC.get() : BundlesController::instance.get();
    BookController* session = BookC.get();
    if (!bundles || !session) {
        OwnDebug::LogError("LoadBook " + bookId + " without content access or reading session");
        return;
    }
    auto progress = [this](float base, float span) {
        return [this, base, span](float value) {
            if (SetLoadingValue) SetLoadingValue(static_cast<int>(std::ceil(base + span * value)));
        };
    };
    bundles->LoadBook(
        bookId, continueChapter,
        [this, bookId, continueChapter, bundles, session, progress](bool loaded) {
            if (!loaded) return;
            const int chapterN = session->GetActualChapterN(bookId);
            bundles->LoadChapter(
                chapterN, continueChapter,
                [this, bookId, session](bool chapterLoaded) {
                    if (!chapterLoaded) return;
                    session->OpenBook(bookId, false);
                    if (SaveLoadSystem* sls = SaveLoadSystem::Instance) {
                        if (!sls->Data.Stats) sls->Data.Stats = UserStats{};
                        // One entry per launch, repeats kept: the last entry is the last book.
                        sls->Data.Stats->OpenedBooks.push_back(bookId);
                        sls->Save(false);
                    }
                    ToSwitchMenuOnState(true);
                    OnEndSuccessfulLoadEvent.invoke();
                },
                progress(60, 40));
        },
        progress(0, 60));
}
