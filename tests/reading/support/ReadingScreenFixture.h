#pragma once
// The reading screen in a small world: a fresh engine on the manual clock with the UI
// toolkit, the resources packed with the app from the source tree, the sample catalogue and
// a sample book (ForestTale unless told; RiverRun is drawn with full-height heroes) loaded
// from the build's packaged bundle copies, an in-memory save, and a reading session whose
// facade builds the real screen template under a full-screen canvas.
//
//   readingtest::ScreenWorld world;            // ForestTale, chapter 1 loaded
//   UIBookInfo& screen = world.build();         // BuildUI as the session's OpenBook does
//   world.step(3);
//   world.node("TopAndCharacter/Root/MainHeroRolBlock");
#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "foundation/Getter.h"
#include "foundation/SaveLoadSystem.h"
#include "reading/ChangePicture.h"
#include "reading/ReadingLayoutFixes.h"
#include "reading/ReadingScreenFactory.h"
#include "reading/UIBookInfo.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/BundlesManager.h"
#include "story/FullBookInfo.h"
#include "story/ReadingContent.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace readingtest {

inline std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Balances go to the world's save; the rest is the phone-less default.
class ScreenServices : public IReadingServices {
  public:
    SaveLoadSystem* sls = nullptr;
    bool UseCurrencies(EShopSection section, int amount) override {
        return !sls || sls->UseCurrencies({{section, amount}});
    }
};

struct WorldOptions {
    std::string bookId = "ForestTale";
    engine::Vec2 screen{1080, 1920};
    // A catalogue text in place of the sample one (e.g. with a patched "bookUIData").
    std::optional<std::string> catalogue;
};

class ScreenWorld {
  public:
    explicit ScreenWorld(WorldOptions options = {}) : options_(std::move(options)) {
        ServerManager::ResetCatalogue();
        WorldCanvasData::WrapperBoxHeight = 0;
        UIBookInfo::Instance = nullptr;
        engine = std::make_unique<engine::Engine>(&clock);
        ui = std::make_unique<engine::UiSystem>(*engine);
        ui->setScreenSize(options_.screen);
        engine::registerUiComponents();
        RegisterReadingComponents();
        auto loaded = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
        EXPECT_TRUE(loaded.ok());
        if (loaded.ok()) resources.emplace(std::move(*loaded));
        previousResources_ = UIResourceFolders::resources;
        UIResourceFolders::resources = resources ? &*resources : nullptr;

        auto& links = StoryContentLinks::Current();
        links = StoryContentLinks{};
        links.packagedDataPath = std::string(STORIES_BINARY_DIR) + "/content/packaged";
        links.currentLanguageTag = [] { return std::string("en"); };
        links.currentLanguageName = [] { return std::string("English"); };

        settings.emplace(std::move(engine::StoredSettings::open(":memory:").value()));
        SaveSystemLinks saveLinks;
        saveLinks.SyncCurrenciesValues = [this] {
            if (bc) bc->SyncCurrenciesValues();
        };
        sls = std::make_unique<SaveLoadSystem>(*settings, saveLinks);
        sls->Init();
        services.sls = sls.get();

        canvas = &engine->createObject("BookScreenCanvas");
        canvas->addComponent<engine::Canvas>().scaler().mode = engine::CanvasScaleMode::ScaleWithScreenSize;
        canvas->getComponent<engine::Canvas>()->scaler().referenceResolution = {1080, 1920};
        canvas->getComponent<engine::Canvas>()->refresh();

        engine::Object& holder = engine->createObject("BookControllers");
        serverManager = &holder.addComponent<ServerManager>();
        bundlesManager = &holder.addComponent<BundlesManager>();
        bundles = &holder.addComponent<BundlesController>();
        content = std::make_unique<BundlesReadingContent>(*bundles);
        bc = &holder.addComponent<BookController>();
        bc->Configure({sls.get(), content.get(), &services, nullptr});
        bc->Init();
        bc->UIC.screenFactory = MakeReadingScreenFactory(canvas);
        clock.step(1);

        loadBook(options_.bookId);
    }

    ~ScreenWorld() {
        engine.reset();
        UIResourceFolders::resources = previousResources_;
        StoryContentLinks::Current() = StoryContentLinks{};
        ServerManager::ResetCatalogue();
        WorldCanvasData::WrapperBoxHeight = 0;
        UIBookInfo::Instance = nullptr;
    }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // The catalogue, then the book's base bundles and its first chapter, from the packaged
    // copies; false (with a test failure) when any step fails.
    bool loadBook(const std::string& bookId) {
        if (!catalogueRead_) {
            bool done = false, ok = false;
            serverManager->ReadIndexBooksData(
                options_.catalogue.value_or(ReadSourceFile("content/catalogue/uncensoredAppData.json")),
                [&](const std::vector<ServerGenreData>&) { done = ok = true; },
                [&](const std::string& error) {
                    ADD_FAILURE() << "catalogue: " << error;
                    done = true;
                });
            clock.runUntil([&] { return done; }, 600);
            if (!ok) return false;
            catalogueRead_ = true;
        }
        std::optional<bool> loaded;
        bundles->LoadBook(bookId, false, [&](bool ok) { loaded = ok; });
        clock.runUntil([&] { return loaded.has_value(); }, 600);
        if (!loaded.value_or(false)) {
            ADD_FAILURE() << "book bundles of " << bookId << " did not load (build the sample_content target)";
            return false;
        }
        std::optional<bool> chapter;
        bundles->LoadChapter(1, false, [&](bool ok) { chapter = ok; });
        clock.runUntil([&] { return chapter.has_value(); }, 600);
        EXPECT_TRUE(chapter.value_or(false)) << "chapter 1 of " << bookId;
        bookId_ = bookId;
        return chapter.value_or(false);
    }

    // Builds the screen for the loaded book as the session's OpenBook does for a new book.
    UIBookInfo& build() {
        bc->BookID = bookId_;
        bc->UIC.BuildUI(bookId_);
        UIBookInfo* screen = UIBookInfo::Instance;
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Opens the book through the session (a new book starts in its intro).
    void open() { bc->OpenBook(bookId_, false); }

    UIBookInfo* screen() const { return UIBookInfo::Instance; }
    // A node of the live screen by path from its root; null when missing.
    engine::Object* node(const std::string& path) const {
        UIBookInfo* s = screen();
        return s ? s->object().findPath(path) : nullptr;
    }
    // Every live screen component under the canvas (pending destroys not counted).
    std::vector<UIBookInfo*> liveScreens() const {
        std::vector<UIBookInfo*> out;
        for (UIBookInfo* s : canvas->getComponentsInChildren<UIBookInfo>(true))
            if (!s->isPendingDestroy() && !s->object().isPendingDestroy()) out.push_back(s);
        return out;
    }
    void step(int frames = 1) { clock.step(frames); }
    const std::string& bookId() const { return bookId_; }

    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UiSystem> ui;
    std::optional<engine::Resources> resources;
    std::optional<engine::StoredSettings> settings;
    std::unique_ptr<SaveLoadSystem> sls;
    ScreenServices services;
    engine::Object* canvas = nullptr;
    ServerManager* serverManager = nullptr;
    BundlesManager* bundlesManager = nullptr;
    BundlesController* bundles = nullptr;
    std::unique_ptr<BundlesReadingContent> content;
    BookController* bc = nullptr;

  private:
    WorldOptions options_;
    std::string bookId_;
    bool catalogueRead_ = false;
    const engine::Resources* previousResources_ = nullptr;
};

} // namespace readingtest
