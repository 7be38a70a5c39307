/*
 * Plays a whole book without a display: AutoReadBook builds its own engine, save and session,
 * opens the chapters in turn and lets the reader component drive each one while a manual clock
 * advances. Failures reach a chapter's report in two ways, as exceptions caught around the opening
 * and as error lines caught by a log sink. The position written to the save after one chapter is
 * where the next opening starts, so the chapters must run in order. RunAutoRead loads the content
 * first and turns the verdict of the printed report into an exit code.
 */
#include "story/AutoRead.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/BookFilesContent.h"
#include "story/FlowObjectMarks.h"
#include "story/HeadlessBookScreen.h"

#include <mutex>
#include <ostream>
#include <string_view>
#include <utility>

namespace {

// Balances go straight to the save kept for the run.
class AutoReadServices : public IReadingServices {
  public:
    explicit AutoReadServices(SaveLoadSystem& sls) : sls_(sls) {}
    bool UseCurrencies(EShopSection section, int amount) override {
        return sls_.UseCurrencies({{section, amount}});
    }

  private:
    SaveLoadSystem& sls_;
};

// Keeps the failures of the reading: error lines that report an exception. The reading
// logs a few lines per object, so the rest is not even passed to the sink.
class FailureLog {
  public:
    FailureLog()
        : previous_(engine::log::setSink([this](engine::log::Level level, std::string_view text) {
              if (level != engine::log::Level::Error || text.find("exception") == std::string_view::npos)
                  return;
              std::lock_guard lock(mutex_);
              failures_.emplace_back(text);
          }, engine::log::Level::Error)) {}
    ~FailureLog() { engine::log::setSink(std::move(previous_)); }
    // The installed sink holds this object's address and the destructor puts the previous sink
    // back, so there must be exactly one owner.
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;

    // The failures since the last call.
    std::vector<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(failures_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> failures_;
    // Declared last: members are initialised in this order, so the mutex and the list exist before
    // the sink that uses them is installed.
    engine::log::Sink previous_;
};

} // namespace

std::vector<AutoReadChapter> AutoReadBook(BookFilesContent& content, int maxFramesPerChapter) {
    // Declared first, so it is destroyed last: the previous sink returns only after the session
    // and the engine are gone.
    FailureLog failureLog;
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    auto settings = engine::StoredSettings::open(":memory:");
    // PrintAutoReadReport counts an empty list as a failure, so a store that does not open ends as
    // exit code 1.
    if (!settings) return {};
    SaveSystemLinks links;
    links.catalogue = [] {
        SaveCatalogueValues values;
        values.startAmountHearts = 100000;
        values.startAmounTickets = 1000;
        return values;
    };
    // The save gets its links before the session exists, so the callback goes through this pointer
    // and does nothing until it is set below.
    BookController* session = nullptr;
    links.SyncCurrenciesValues = [&session] {
        if (session) session->SyncCurrenciesValues();
    };
    SaveLoadSystem sls(*settings, links);
    sls.Init();
    AutoReadServices services(sls);

    engine::Object& holder = engine.createObject("BookControllers");
    BookController& bc = holder.addComponent<BookController>();
    AIReader& reader = holder.addComponent<AIReader>();
    reader.Working = true;
    reader.bookController = &bc;
    session = &bc;
    // Configure must come before Init, which passes the content and the services on to the flow
    // player.
    bc.Configure({&sls, &content, &services, nullptr});
    bc.Init();
    bc.UIC.screenFactory = [](const std::string&) {
        auto screen = std::make_unique<HeadlessBookScreen>();
        screen->recording = false; // the report comes from the reader, not from the screen
        return screen;
    };

    // Every object entered, and each once: most objects are entered more than once.
    size_t passed = 0;
    FlowObjectMarks entered;
    bc.FlowPlayer.SetEnteredObserver([&](const AJObj&) {
        ++passed;
        const AJFlowPlayer& player = bc.FlowPlayer;
        entered.Mark(player.CurrentObj(), player.Table(), player.CurrentPlace());
    });

    const std::string bookId = content.GetMeta().UniqueID;
    std::vector<AutoReadChapter> chapters;
    for (int n = 1; n <= content.ChapterCount(); ++n) {
        AutoReadChapter report;
        report.chapterN = n;
        // Drops what was logged since the last report was filled, for instance while that chapter
        // was closed.
        failureLog.take();
        reader.FragmentsReached.clear();
        reader.BranchesTaken.clear();
        passed = 0;
        entered.Clear();
        content.SetCurrentChapter(n);
        if (n > 1) {
            // What the launch entry does when the next chapter is due.
            BookLoadData record = sls.GetBookData(bookId);
            record.WasCurrentChapterPaid = true;
            // OpenBook reads this mark from the save and, given a snapshot, starts at a chapter's
            // entry point instead of the saved object.
            record.NeedToInitializeNewChapter = true;
            sls.SetBookData(bookId, record);
        }
        try {
            bc.OpenBook(bookId, false);
            // Holds after an opening that found no snapshot: the intro's questions get fixed
            // answers here.
            if (!bc.isIntroModeFinished) {
                bc.SaveCustomizationChoicee(0, 0, 0, 0);
                bc.SavePlayerName("Hero");
                bc.FinishIntroMode();
            }
            // CloseBook lowers IsOpeningRightNow, which ends the wait; a chapter that never gets
            // there stops at the frame limit.
            report.finished = clock.runUntil([&] { return !bc.IsOpeningRightNow; }, maxFramesPerChapter);
        } catch (const std::exception& e) {
            report.errors.push_back(e.what());
        }
        for (std::string& failure : failureLog.take())
            report.errors.push_back(std::move(failure));
        // Added only when nothing else explains the stop, so an unfinished chapter has at least
        // one error to print.
        if (!report.finished && report.errors.empty()) report.errors.push_back("the chapter did not end");
        // The reader's lists are cleared before the next chapter: the report takes them.
        report.fragments = reader.TakeFragmentsReached();
        report.branches = std::move(reader.BranchesTaken);
        report.objectsPassed = passed;
        report.objectsReached = entered.Count();
        chapters.push_back(std::move(report));
        // True after an exception or at the frame limit, when nothing has closed the chapter.
        if (bc.IsOpeningRightNow) bc.CloseBook(true);
        // The reader keeps its progress out of the save; the next opening starts the next
        // chapter at its entry point.
        bc.WriteBackLoadData();
        BookLoadData record = sls.GetBookData(bookId);
        // The index counts from 0 and n from 1, so n is already the next chapter: after chapter 3,
        // index 3 means chapter 4.
        if (auto* snapshot = record.GetSnapshot(ESnapshotType::LastDialogPhrase))
            snapshot->CurrentChapterIndex = n;
        sls.SetBookData(bookId, record);
    }
    // The observer refers to locals of this function, while the session lives as long as the
    // engine, so it is removed before they go.
    bc.FlowPlayer.SetEnteredObserver({});
    return chapters;
}

int RunAutoRead(const AutoReadOptions& options, std::ostream& output) {
    auto content =
        ReadBookFromBundleFolder(options.contentFolder, options.bookId, options.version, options.language);
    if (!content) {
        output << options.bookId << ": cannot read the book: " << content.error() << "\n";
        return 1;
    }
    return PrintAutoReadReport(options.bookId, AutoReadBook(**content, options.maxFramesPerChapter), output) ? 0 : 1;
}

bool PrintAutoReadReport(const std::string& bookId, const std::vector<AutoReadChapter>& chapters,
                         std::ostream& output) {
    bool ok = !chapters.empty();
    for (const AutoReadChapter& chapter : chapters) {
        output << bookId << " chapter " << chapter.chapterN << ": " << chapter.fragments.size()
               << " fragments, branches";
        for (const std::string& branch : chapter.branches)
            output << " " << branch;
        if (chapter.branches.empty()) output << " none";
        if (chapter.ok()) {
            output << "; ok\n";
            continue;
        }
        // One failed chapter settles the result, but the loop goes on so that the others are still
        // printed.
        ok = false;
        output << "; FAILED:";
        for (const std::string& error : chapter.errors)
            output << " " << error << ";";
        output << "\n";
    }
    return ok;
}
