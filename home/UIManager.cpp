// The single launch entry of a book: loading screen, connection check, the book record,
// the book's bundles and chapter, the opening and the launch's own price.
#include "home/UIManager.h"

#include "economy/StoreHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/FullBookInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// One launch, from LoadBook to its book's opening or its failure.
struct UIManager::Launch {
    // Fixed when the launch starts, so callbacks that arrive later still work on the book that was
    // asked for.
    std::string bookId;
    bool toRestart = false;
    CurrencyChange charge; // taken once the book has opened
    PurchaseSourceEnum source = PurchaseSourceEnum::Home;
    // The launch keeps its own screen because the manager's bookLoadingScreen belongs to whichever
    // launch set it last; failing or finishing must hide this one.
    engine::Ref<Page> loadingScreen;
    // Set by success, failure or a relaunch that takes over. The launch steps test it before
    // acting, so a late callback cannot open, charge or report the same launch twice.
    bool ended = false;
};

namespace {

// The first currency of the charge that the balance does not cover.
EShopSection ShortCurrency(const CurrencyChange& charge) {
    // Prices are negative, so a balance of 3 tickets with an entry of -5 gives -2 and tickets are
    // reported as short.
    const SaveLoadSystem* save = SaveLoadSystem::Instance;
    for (const auto& [section, amount] : charge) {
        // Without a save the balance counts as 0. A section other than hearts and tickets gets the
        // largest balance, so it is never reported as short; the test for a negative amount comes
        // before the addition, which keeps that sum from overflowing.
        const int64_t balance = !save                              ? 0
                                : section == EShopSection::Hearts  ? save->Hearts
                                : section == EShopSection::Tickets ? save->Tickets
                                                                   : INT64_MAX;
        if (amount < 0 && balance + amount < 0) return section;
    }
    // Reached when no entry falls short by this count, so the caller still has a section for the
    // store pop-up.
    return EShopSection::Tickets;
}

} // namespace

// The callbacks share the launch record and keep it alive. The manager holds it only weakly, so it
// goes away with its last callback.
void UIManager::LoadBook(const std::string& bookId, bool toRestart, const CurrencyChange& charge,
                         PurchaseSourceEnum source) {
    if (playLaunchClick) playLaunchClick();
    // Without a save nothing is put up and no launch is recorded; only the click has sounded.
    if (!SaveLoadSystem::Instance) return;
    auto launch = std::make_shared<Launch>();
    launch->bookId = bookId;
    launch->toRestart = toRestart;
    launch->charge = charge;
    launch->source = source;
    // Set before a callback can run: LaunchUnderWay and the recovery check in OnEndSuccessfulLoad
    // both look here for the newest launch.
    latestLaunch_ = launch;
    // The loading screen, the connection check and the bundles may answer after the manager is
    // gone, so the callbacks go through this reference and test it on each use.
    engine::Ref<UIManager> self(this);
    auto start = [self, launch] {
        UIManager* m = self.get();
        if (!m || launch->ended) return;
        if (!launch->loadingScreen) launch->loadingScreen = m->bookLoadingScreen;
        auto load = [self, launch](bool connected) {
            UIManager* manager = self.get();
            if (!manager || launch->ended) return;
            if (!connected) {
                // The check has shown the no-connection message itself.
                manager->FailLaunch(launch, "connection check", "no connection", false);
                return;
            }
            manager->loadBundles(launch);
        };
        // Both ways end in the same callback; with no check wired, the launch goes on as
        // connected.
        if (m->checkConnection)
            m->checkConnection(load);
        else
            load(true);
    };
    if (showLoadingScreen) {
        showLoadingScreen(bookId, start);
        // The hook may return before the screen is fully shown. Taking the screen now, unless
        // `start` has already done so, ties it to this launch early.
        if (!launch->loadingScreen) launch->loadingScreen = bookLoadingScreen;
    } else {
        start();
    }
}

// The removal comes before the question about a new chapter, so that question is put to the record
// as it stands after a restart.
void UIManager::PrepareBookRecord(const Launch& launch) {
    SaveLoadSystem* sls = SaveLoadSystem::Instance;
    if (!sls) return;
    const ReadingProgress progress = FullBookInfo::GetReadingProgress(launch.bookId);
    if (progress == ReadingProgress::Finished || progress == ReadingProgress::LastAvailableChapter ||
        launch.toRestart)
        sls->RemoveBookData(launch.bookId);
    const bool newChapter = FullBookInfo::IsNewChapterToStart(launch.bookId);
    if (newChapter) {
        // The whole record is read, two flags are changed and it is written back, so its other
        // fields keep their values.
        BookLoadData record = sls->GetBookData(launch.bookId);
        record.WasCurrentChapterPaid = true;
        record.NeedToInitializeNewChapter = true;
        sls->SetBookData(launch.bookId, record);
    }
}

void UIManager::loadBundles(const std::shared_ptr<Launch>& launch) {
    // The wired reference wins; the global instance serves only when none is wired.
    engine::Ref<BundlesController> bundles(BundlesC.get() ? BundlesC.get()
                                                          : BundlesController::instance.get());
    engine::Ref<BookController> session = BookC;
    // Done before the loads start, so the chapter number asked for in the first callback is read
    // after a finished or restarted book has been reset.
    PrepareBookRecord(*launch);
    if (!bundles || !session) {
        FailLaunch(launch, "content access", "no content access or reading session");
        return;
    }
    engine::Ref<UIManager> self(this);
    // Maps a step's own progress onto its part of the bar. The book takes 0 to 60 and the chapter
    // 60 to 100: a value of 0.5 shows 30 in the first and 60 + 40 * 0.5 = 80 in the second.
    auto progress = [self](float base, float span) {
        return [self, base, span](float value) {
            UIManager* m = self.get();
            if (m && m->SetLoadingValue) m->SetLoadingValue(static_cast<int>(std::ceil(base + span * value)));
        };
    };
    // Builds the error callback for one step; the name passed in is a string literal, so the
    // stored pointer stays valid however late the error comes.
    auto failed = [self, launch](const char* step) {
        return [self, launch, step](const std::string& error) {
            if (UIManager* m = self.get()) m->FailLaunch(launch, step, error);
        };
    };
    // The saved chapter's versions are not kept: the book and its chapter load as the
    // catalogue has them now.
    bundles->LoadBook(
        launch->bookId, false,
        [self, launch, bundles, session, progress, failed](bool) {
            UIManager* m = self.get();
            if (!m || launch->ended) return;
            if (!bundles || !session) {
                m->FailLaunch(launch, "content access", "the content access or reading session is gone");
                return;
            }
            // Asked only once the book's bundles are in. In the editions below a saved chapter 3
            // opens as 2, while chapter 1 stays 1.
            int chapterN = session->GetActualChapterN(launch->bookId);
            // These editions open a book one chapter before its saved one.
            if (chapterN >= 2 && (BookController::InvisibleBookMode ||
                                  (m->separateWithoutTicketsMode && m->separateWithoutTicketsMode())))
                --chapterN;
            bundles->LoadChapter(
                chapterN, false,
                [self, launch](bool) {
                    if (UIManager* manager = self.get()) manager->OnEndSuccessfulLoad(launch);
                },
                progress(60, 40), failed("chapter bundles"));
        },
        progress(0, 60), failed("book bundles"));
}

bool UIManager::LaunchUnderWay() const {
    // A launch whose callbacks are all gone has expired and counts as none, as does one that has
    // ended but is still held.
    const std::shared_ptr<Launch> launch = latestLaunch_.lock();
    return launch && !launch->ended;
}

void UIManager::OnEndSuccessfulLoad(const std::shared_ptr<Launch>& launch) {
    if (launch->ended) return;
    BookController* session = BookC.get();
    if (!session) {
        FailLaunch(launch, "opening", "no reading session");
        return;
    }
    try {
        session->OpenBook(launch->bookId, false);
    } catch (const std::exception& e) {
        // The book load recovery may have launched the book again from inside the opening:
        // that launch goes on in this one's place and takes its price.
        std::shared_ptr<Launch> relaunch = latestLaunch_.lock();
        // Only a different launch of the same book that is still running counts as the recovery;
        // otherwise this is a plain failure.
        if (relaunch && relaunch != launch && !relaunch->ended && relaunch->bookId == launch->bookId) {
            // Ended here and not through FailLaunch, which would show an error and unload the
            // bundles of the very book being loaded again.
            launch->ended = true;
            OwnDebug::LogError("LoadBook " + launch->bookId +
                               ": opening failed, the recovery loads it again: " + e.what());
            // The price moves over only when the relaunch has none of its own, so the two prices
            // never add up.
            if (relaunch->charge.empty()) {
                relaunch->charge = launch->charge;
                relaunch->source = launch->source;
            }
            // When both launches share one screen it stays up for the relaunch.
            if (Page* screen = launch->loadingScreen.get(); screen && screen != relaunch->loadingScreen.get())
                screen->Hide();
            return;
        }
        FailLaunch(launch, "opening", e.what());
        // A launch from the home never reached the reading state, so AbandonLaunch closes no book
        // and the session is closed here.
        if (!IsReadingState) session->CloseBook(true);
        return;
    }
    launch->ended = true;
    // The price is taken only after the opening has succeeded, so the failures above cost nothing.
    // An empty charge skips the payment.
    if (!launch->charge.empty() && !StoreHandler::UseCurrencies(launch->charge)) {
        OwnDebug::LogWarning("LoadBook " + launch->bookId +
                             ": the balance no longer covers the price; the book closes");
        const EShopSection currency = ShortCurrency(launch->charge);
        AbandonLaunch(*launch);
        if (!IsReadingState) session->CloseBook(true);
        // Comes after the book has closed, so the pop-up is created over the home.
        StoreHandler::CreateStorePopUp(currency, launch->source);
        return;
    }
    if (SaveLoadSystem* sls = SaveLoadSystem::Instance) {
        // The statistics are optional in the save and are created at the first opened book.
        if (!sls->Data.Stats) sls->Data.Stats = UserStats{};
        // One entry per launch, repeats kept: the last entry is the last book.
        sls->Data.Stats->OpenedBooks.push_back(launch->bookId);
        sls->Save(false);
    }
    ToSwitchMenuOnState(MenuStates::OnReadingStories,
                        launch->loadingScreen ? launch->loadingScreen.get() : bookLoadingScreen.get());
    // Raised last, when the price is taken, the save is written and the reading state is set.
    OnEndSuccessfulLoadEvent.invoke();
}

void UIManager::FailLaunch(const std::shared_ptr<Launch>& launch, const std::string& step,
                           const std::string& detail, bool showMessage) {
    // The first failure wins; later ones of the same launch neither log nor show a second message.
    if (launch->ended) return;
    launch->ended = true;
    OwnDebug::LogError("LoadBook " + launch->bookId + ": " + step + " failed: " + detail);
    // A bundle that opened but does not read must not be handed to the next try.
    BundlesController* bundles = BundlesC.get() ? BundlesC.get() : BundlesController::instance.get();
    // Bundles that belong to another book are left loaded.
    if (bundles && bundles->CurrentBookUID == launch->bookId) bundles->UnloadAllAssetBundles();
    AbandonLaunch(*launch);
    if (showMessage) CreateInfoPopUp(InfoConfig(Localiz::G("BookLoadErrorText"), Localiz::G("Warning")));
}

void UIManager::AbandonLaunch(const Launch& launch) {
    if (Page* screen = launch.loadingScreen.get()) screen->Hide();
    // A launch from inside a book (its next chapter) leaves the book as well.
    if (currentMenuState == MenuStates::OnReadingStories) ExitRedingState();
}
