#pragma once
// A reading session on a manual clock: a small book written in the book tool's source
// format, a save in memory (or in a file that outlives the session), a reading screen that
// records what it is asked to show, and neighbours that record what they are told.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/BookFilesContent.h"
#include "story/BookLoadSolver.h"
#include "story/HeadlessBookScreen.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sessiontest {

// Compiles a book source (header lines for languages, versions and preview texts are added)
// into content; every mood and every location gets a short tone as its clip.
std::unique_ptr<BookFilesContent> compileBook(const std::string& body, const std::string& bookId = "Tiny");

// The neighbours, recording; balances go to the session's save.
class RecordingServices : public IReadingServices {
  public:
    SaveLoadSystem* sls = nullptr;
    std::vector<std::pair<EShopSection, ReadingPurchaseSource>> storePopUps;
    std::vector<ReadingSound> sounds;
    std::vector<std::string> launches; // book ids handed to the launch entry
    std::vector<std::string> events;   // analytics and social reports, by name
    bool tutorialDisplayed = false;

    bool UseCurrencies(EShopSection section, int amount) override {
        return !sls || sls->UseCurrencies({{section, amount}});
    }
    void CreateStorePopUp(EShopSection section, ReadingPurchaseSource source) override {
        storePopUps.emplace_back(section, source);
    }
    void PlaySound(ReadingSound sound) override { sounds.push_back(sound); }
    void LoadBook(const std::string& bookId, bool, const std::map<EShopSection, int>&) override {
        launches.push_back(bookId);
    }
    bool HasAnalytics() const override { return true; }
    void StartChapterPassing(const ChapterAnalyticsData&) override {
        events.push_back("StartChapterPassing");
    }
    void FinishChapterPassing(const ChapterAnalyticsData&, bool completed) override {
        events.push_back(completed ? "FinishChapterPassing:completed" : "FinishChapterPassing:left");
    }
    void SendTutorialStep(int step) override { events.push_back("SendTutorialStep:" + std::to_string(step)); }
    void SendBookLoadSolverEvent(const LoadBookException&) override {
        events.push_back("SendBookLoadSolverEvent");
    }
    void OnPassStory() override { events.push_back("OnPassStory"); }
    void SetStateCard(const std::string& key, bool) override { events.push_back("SetStateCard:" + key); }
    void ShowTutorialHint() override { events.push_back("ShowTutorialHint"); }
    bool IsTutorialDisplay() const override { return tutorialDisplayed; }
    int count(const std::string& name) const;
    int soundCount(ReadingSound sound) const;
};

struct SessionOptions {
    std::string settingsPath = ":memory:";
    int startHearts = 20;
    int startTickets = 2;
    bool withReader = false; // an automatic reader in the scene (switched off)
};

class Session {
  public:
    explicit Session(BookFilesContent& content, SessionOptions options = {});
    ~Session();

    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine;
    std::optional<engine::StoredSettings> settings;
    std::unique_ptr<SaveLoadSystem> sls;
    RecordingServices services;
    BookFilesContent& content;
    BookController* bc = nullptr;
    AIReader* reader = nullptr;
    std::unique_ptr<BookLoadSolver> solver;

    // The screen of the last build.
    HeadlessBookScreen& screen() const { return *screen_; }
    // Opens the book; a book never started gets its intro done and its first chapter loaded.
    void open();
    // Two taps: the first finishes the fragment on screen, the second moves on.
    void tap();
    // Taps until the text shows up on screen (at most `limit` taps); false when it never did.
    bool tapUntil(const std::string& text, int limit = 50);
    const std::string& lastText() const;
    int hearts() const { return sls->Hearts; }
    void step(int frames = 1) { clock.step(frames); }

  private:
    HeadlessBookScreen* screen_ = nullptr;
};

} // namespace sessiontest
