#pragma once
// The end-of-chapter page in a small world: the units engine on the manual clock, the home
// screen manager with its pop-up parent, a save in memory, the sample catalogue, the packed
// localisation in English and a reading session of "ForestTale" whose neighbours record the
// launches. `open` does what the reading screen does when a chapter ends.
#include "economy/StoreHandler.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"
#include "reading/EndChapterHandler.h"
#include "story/BookController.h"
#include "story/CatalogueReader.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/home/HomeFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace endpage_test {

using namespace units_test;

struct LaunchRecorder : IReadingServices {
    std::vector<std::string> launches;
    std::vector<CurrencyChange> charges; // the price each launch carries
    int passedStories = 0;
    void LoadBook(const std::string& bookId, bool toRestart, const CurrencyChange& charge) override {
        launches.push_back(bookId + (toRestart ? ":restart" : ""));
        charges.push_back(charge);
    }
    void OnPassStory() override { ++passedStories; }
};

// Only the routines of the entrance run here.
struct Runner : engine::Component {};

struct AdCall {
    EndChapterHandler::AdType type;
    EndChapterHandler::AdPlaycement placement;
};

class EndChapterTest : public HomeTest {
  protected:
    static constexpr const char* Book = "ForestTale"; // 3 chapters, 4 for VIP players

    engine::log::Capture quiet;
    foundation_test::PinnedWorld pinned;
    engine::StoredSettings settings = foundation_test::memorySettings();
    std::unique_ptr<SaveLoadSystem> save;
    LocalizController localiz;
    LaunchRecorder services;
    BookController* session = nullptr;
    Runner* runner = nullptr;
    bool vip = false;
    std::vector<EShopSection> storePopUps;
    std::vector<AdCall> adCalls;
    std::vector<std::function<void(bool)>> pendingAds;

    void SetUp() override {
        makeHome();
        step();
        save = std::make_unique<SaveLoadSystem>(settings, SaveSystemLinks{});
        save->Init();
        save->Tickets = 0;
        save->Hearts = 0;

        std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/content/catalogue/uncensoredAppData.json");
        std::stringstream text;
        text << in.rdbuf();
        auto catalogue = ReadServerStoriesJSONData(text.str());
        ASSERT_TRUE(catalogue.ok());
        ServerManager::JsonData = *catalogue;
        ServerManager::JsonData.valuesBox.toSkipWatchAds = false;
        ServerManager::AvailableBooks = BuildAvailableBooks(ServerManager::JsonData, "en");
        StoryContentLinks::Current().vipState = [this] { return vip; };

        auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                      LocalizController::TablePath);
        ASSERT_TRUE(table.ok()) << table.error();
        localiz.Init(*table);
        localiz.bookDescriptionLookup = [](const std::string& bookId, const std::string& entry) {
            return bookId + " " + entry;
        };

        engine::Object& book = engine->createObject("BookController");
        session = &book.addComponent<BookController>();
        session->Configure({save.get(), nullptr, &services, nullptr});
        session->BookID = Book;
        runner = &engine->createObject("Runner").addComponent<Runner>();

        StoreHandler::storePopUpBuilder = [this](EShopSection section, PurchaseSourceEnum) {
            storePopUps.push_back(section);
        };
        EndChapterHandler::checkAdAndShowAdType = [this](EndChapterHandler::AdType type,
                                                         EndChapterHandler::AdPlaycement placement,
                                                         std::function<void(bool)> done) {
            adCalls.push_back({type, placement});
            pendingAds.push_back(std::move(done));
        };
    }

    void TearDown() override {
        EndChapterHandler::checkAdAndShowAdType = nullptr;
        StoreHandler::storePopUpBuilder = nullptr;
        StoryContentLinks::Current() = StoryContentLinks{};
        ServerManager::ResetCatalogue();
        Localiz::InitGeneralDict({}); // the texts do not outlive the suite
        save.reset();
        HomeTest::TearDown();
    }

    // The session is in chapter `started` (a number from 1) of the book.
    void startChapter(int started) {
        BookLoadData record(Book);
        if (const BookLoadData* stored = save->FindBookData(Book)) record = *stored;
        record.StartedAndFinishedChapters = {started, started - 1};
        session->LoadData = record;
        session->CurrentChapterIndex = started - 1;
        session->WriteBackLoadData();
    }

    // Creates, fills and shows the page and starts its entrance on another component.
    EndChapterHandler& open(bool isEndBook) {
        EndChapterHandler* page = EndChapterHandler::CreateEndChapter();
        EXPECT_NE(page, nullptr);
        page->SetValues(EndChapterConfig(session, Book, isEndBook));
        page->Show();
        runner->startRoutine(page->ShowUnits());
        return *page;
    }

    const UserStats& stats() const { return *save->Data.Stats; }
    const BookLoadData& record() { return *save->FindBookData(Book); }
    static std::string text(const engine::Ref<engine::TextElement>& element) {
        return element ? element->text() : std::string("<none>");
    }
    static bool shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
    // The button's action, as its press animation hands it on when it ends.
    static void press(const engine::Ref<ButtonTemplateHandler>& button) {
        button->onClickButtonAnimation()->OnEndAnimation.invoke();
    }
    std::vector<InfoPopUpHandler*> messages() const {
        std::vector<InfoPopUpHandler*> out;
        engine::Object* parent = home->popUpParent.get();
        for (size_t i = 0; parent && i < parent->childCount(); ++i)
            if (auto* info = parent->child(i)->getComponent<InfoPopUpHandler>()) out.push_back(info);
        return out;
    }
};

} // namespace endpage_test
