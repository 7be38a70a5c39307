/*
 * Builds a home screen with working menus whose inputs a test controls. SetUp sets the language,
 * opens settings in memory, starts the save, reads the catalogue, and only then makes the home and
 * installs its menus. Tests then change progress, balances or previews, make covers or shelves,
 * step frames, and read the result back from the object tree through the query helpers. Much of
 * the state is static and shared by all tests in the process, so TearDown has to put back what
 * SetUp and the tests changed.
 */
#pragma once
// The home's catalogue menus on the home-manager fixture: the menu catalogue of
// fixtures/menu_catalogue.json read for an English player, small preview bundles for some
// of its books (a cover, a name and description, a logo where asked), a save with chosen
// balances and reading states, the home's vertical scroll view around the shelves' parent,
// and launches, connection checks and store requests recorded instead of performed.
#include "economy/StoreHandler.h"
#include "engine/base/Log.h"
#include "engine/content/Bundle.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/LayoutGroups.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"
#include "home/BookModulesHandler.h"
#include "home/CoverBookHandler.h"
#include "home/HomeMenus.h"
#include "home/PreviewBookHandler.h"
#include "home/ScrollRectEx.h"
#include "story/CatalogueReader.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"
#include "tests/home/HomeFixture.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace units_test {

// The path starts from the source directory given at build time, so the working directory does not
// matter. A missing file gives an empty text, which then goes on to the catalogue reader.
inline std::string menuCatalogueText() {
    std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/tests/home/fixtures/menu_catalogue.json");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ShelvesTest : public HomeTest {
  protected:
    // The catalogue is filtered by this tag when it is read, while the content links ask for it on
    // each call. A test that changes it must call useCatalogue again for the list of books to
    // follow.
    std::string language = "en";
    // Declared before save, which is built on it; members are destroyed in reverse order, so the
    // settings outlive the save.
    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<SaveLoadSystem> save;
    TempDir dir;
    ScrollRectEx* homeScroll = nullptr;
    engine::Object* shelves = nullptr;
    std::vector<std::string> launched; // books whose launch began
    std::vector<std::pair<EShopSection, PurchaseSourceEnum>> storeOpened;

    void SetUp() override {
        LocalizController::CurrentLanguage = LocalizController::Language::English;
        StoryContentLinks::Current() = StoryContentLinks{};
        // The lambda reads the member through this, so it must not outlive the fixture; TearDown
        // replaces the links.
        StoryContentLinks::Current().currentLanguageTag = [this] { return language; };
        settings = std::make_unique<engine::StoredSettings>(
            std::move(engine::StoredSettings::open(":memory:").value()));
        save = std::make_unique<SaveLoadSystem>(*settings, SaveSystemLinks{});
        save->Init();
        useCatalogue(menuCatalogueText());

        makeHome();
        home->CanvasRect = canvas;
        engine::Object& pagesParent = engine->createObject("CreatedPages", canvas);
        engine::RectFields full;
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        pagesParent.setRect(full);
        home->createdPageParent = &pagesParent;
        buildHomeScroll();
        InstallHomeMenus(*home);
        // The loading screen reports itself as shown at once, so a launch goes on without waiting
        // for a page, and the id is noted before that.
        home->showLoadingScreen = [this](const std::string& id, std::function<void()> shown) {
            launched.push_back(id);
            shown();
        };
        // Answers at once that there is no connection, so nothing here depends on the network.
        home->checkConnection = [](std::function<void(bool)> answer) { answer(false); };
        // A static hook that captures this fixture. TearDown clears it, as a later call would
        // otherwise reach a destroyed object.
        StoreHandler::storePopUpBuilder = [this](EShopSection s, PurchaseSourceEnum p) {
            storeOpened.emplace_back(s, p);
        };
        step();
    }

    // These statics outlive the fixture: covers, colours, shelves, the last preview, the catalogue
    // and the links would carry over into the next test. The save is released only after the base
    // class has torn down the home, so it is still there while that happens.
    void TearDown() override {
        StoreHandler::storePopUpBuilder = nullptr;
        CoverBookHandler::AllCoverBooks.clear();
        CoverBookHandler::coverLogoColors.reset();
        BookModulesHandler::ResetForTests();
        PreviewBookHandler::LastPreviewingBookName.clear();
        FullBookInfo::excludeFromSimilarBooks.reset();
        ServerManager::ResetCatalogue();
        StoryContentLinks::Current() = StoryContentLinks{};
        LocalizController::CurrentLanguage = LocalizController::Language::Russian;
        HomeTest::TearDown();
        save.reset();
    }

    // The list of available books is built from the stored catalogue, so JsonData is set first.
    // Calling this again replaces the list, and previews given to its books before must be given
    // again. A failed ASSERT leaves only this helper, not the calling test.
    void useCatalogue(const std::string& text) {
        engine::log::Capture quiet; // the restricted book is dropped with a warning
        auto read = ReadServerStoriesJSONData(text);
        ASSERT_TRUE(read.ok()) << read.error();
        ServerManager::JsonData = *read;
        ServerManager::AvailableBooks = BuildAvailableBooks(ServerManager::JsonData, language);
    }

    // HomeScroll (ScrollRectEx) / Viewport / Shelves: the shelves' parent, as in the home.
    void buildHomeScroll() {
        engine::Object& view = engine->createObject("HomeScroll", canvas);
        engine::RectFields full;
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        view.setRect(full);
        engine::Object& viewport = engine->createObject("Viewport", &view);
        viewport.setRect(full);
        engine::Object& content = engine->createObject("Shelves", &viewport);
        // Fixed to the top edge and stretched to the view's width, so the content grows downwards
        // as shelves are added.
        engine::RectFields top;
        top.anchorMin = {0, 1};
        top.anchorMax = {1, 1};
        top.pivot = {0.5f, 1};
        content.setRect(top);
        auto& layout = content.addComponent<engine::VerticalLayoutGroup>();
        layout.setControlChildWidth(true);
        layout.setControlChildHeight(true);
        // Shelves are stretched to the full width, but each keeps its preferred height; forcing
        // the height too would spread spare room among them.
        layout.setForceExpandChildWidth(true);
        layout.setForceExpandChildHeight(false);
        // Makes the content as tall as its shelves together, which gives the scroll view its
        // range.
        content.addComponent<engine::ContentSizeFitter>().setVerticalFit(engine::FitMode::PreferredSize);
        homeScroll = &view.addComponent<ScrollRectEx>();
        homeScroll->setHorizontal(false);
        homeScroll->setContent(&content);
        homeScroll->setViewport(&viewport);
        homeScroll->setMovementType(engine::ScrollMovement::Clamped);
        home->homeBookModulesParent = &content;
        shelves = &content;
    }

    // A preview bundle for a catalogue book: its cover, its English name and description,
    // and a logo when asked.
    void givePreview(const std::string& id, const std::string& name, const std::string& description,
                     bool logo) {
        const std::string root = "Assets/Bundles/" + id + "/Preview/";
        std::vector<std::pair<std::string, std::string>> files;
        nlohmann::json manifest = {{"assets", nlohmann::json::array()}};
        // Notes each asset twice, as an entry of the manifest and as bytes for the archive, so the
        // two cannot disagree about a path.
        auto add = [&](const std::string& path, const std::string& asset, const std::string& kind,
                       std::string bytes) {
            manifest["assets"].push_back({{"path", path}, {"name", asset}, {"kind", kind}});
            files.emplace_back(path, std::move(bytes));
        };
        // The cover image lies under the Russian folder, while the name and description come from
        // the English strings.
        add(root + "Covers/Russian/PreviewCover.png", "PreviewCover", "sprite", png());
        if (logo) add(root + "Covers/Logo/EnglishLogo.png", "EnglishLogo", "sprite", png());
        nlohmann::json strings = {{"Data", {{"BookName", name}, {"BookDescription", description}}}};
        add(root + "Strings/English.json", "English", "text", strings.dump());
        // Must come after the last add, since the manifest is written out as it stands at this
        // moment. It does not list itself.
        files.emplace_back("manifest.json", manifest.dump());

        const std::string file = dir.file(id + "_preview.zip");
        int error = 0;
        // Truncating means that a second preview for the same id starts from an empty archive,
        // with no logo left over from the first.
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [path, bytes] : files) {
            // The final 0 leaves the bytes owned by files; libzip neither copies nor frees them,
            // so files must not change until the archive is closed.
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            ASSERT_GE(zip_file_add(archive, path.c_str(), source, ZIP_FL_OVERWRITE), 0);
        }
        ASSERT_EQ(zip_close(archive), 0); // reads the buffers, which live until here
        auto bundle = engine::Bundle::openFile(file);
        ASSERT_TRUE(bundle) << bundle.error();
        // The bundle is put on the book's entry in the current list, so the id must be in the
        // catalogue that was read last.
        AvailableBookInfo* book = ServerManager::GetAvailableBookInfo(id);
        ASSERT_NE(book, nullptr) << id;
        book->PreviewInfo.PreviewBundle = *bundle;
    }

    static std::string png() {
        // 8 by 11 has the proportions of an ordinary cover, 400 by 550. If encoding fails, the
        // result is an empty string.
        engine::PixelBuffer pixels(8, 11);
        pixels.fill(200, 80, 120, 255);
        auto encoded = engine::encodePng(pixels);
        return encoded ? std::string(encoded->begin(), encoded->end()) : std::string();
    }

    // Starts from a new record and stores it whole, so anything saved for this book before is
    // replaced. Covers already made need a refresh to show it.
    void setProgress(const std::string& id, ReadingProgress progress, int started, int finished) {
        BookLoadData record(id);
        record.readingProgress = progress;
        record.StartedAndFinishedChapters = {started, finished};
        save->SetBookData(id, record);
    }
    void setBalance(int hearts, int tickets) {
        save->Hearts = hearts;
        save->Tickets = tickets;
    }
    void openedBooks(std::vector<std::string> ids) {
        // The statistics are optional in the save and are created on first use. The order of the
        // ids matters: the last one is taken as the current book.
        if (!save->Data.Stats) save->Data.Stats = UserStats{};
        save->Data.Stats->OpenedBooks = std::move(ids);
    }

    // The shelves in order, by their wrapper boxes under the home's scroll content.
    std::vector<BookModulesHandler*> placedShelves() const {
        std::vector<BookModulesHandler*> out;
        // A box marked for destruction can still be among the children, so it is left out;
        // otherwise a reset would count old shelves along with new ones.
        for (size_t i = 0; i < shelves->childCount(); ++i)
            if (engine::Object* box = shelves->child(i); box && !box->isPendingDestroy())
                if (auto* shelf = box->getComponentInChildren<BookModulesHandler>()) out.push_back(shelf);
        return out;
    }
    static std::vector<CoverBookHandler*> coversOf(const BookModulesHandler& shelf) {
        std::vector<CoverBookHandler*> out;
        // A shelf without a scroll view or content gives an empty list. Children of the row that
        // carry no cover, such as ones that only keep room, are skipped.
        engine::Object* row = shelf.scrollRectEx ? shelf.scrollRectEx->content() : nullptr;
        for (size_t i = 0; row && i < row->childCount(); ++i)
            if (auto* cover = row->child(i)->getComponent<CoverBookHandler>()) out.push_back(cover);
        return out;
    }
    // Each id is followed by a space, the last one too, so expected texts must end with a space.
    static std::string ids(const std::vector<CoverBookHandler*>& covers) {
        std::string out;
        for (const CoverBookHandler* c : covers)
            out += c->bookID + " ";
        return out;
    }
    // Steps until the home has installed every shelf (and the view has gone back up).
    void installShelves() {
        home->installGenreModules(shelves);
        // The shelves are placed over many frames, one after another, so they are there only after
        // stepping. The time must cover all the entries and the scroll back to the top.
        step(4 * kFps);
    }
    // The open preview page on top, if any.
    PreviewBookHandler* topPreview() const {
        // Searches from the page shown last and passes over other kinds, so a preview below a
        // chooser is still found.
        for (auto it = UIManager::pages.rbegin(); it != UIManager::pages.rend(); ++it)
            if (auto* p = dynamic_cast<PreviewBookHandler*>(it->get())) return p;
        return nullptr;
    }
};

} // namespace units_test
