#include "story/StoryWiring.h"

#include "foundation/startup/GameController.h"
#include "foundation/startup/GameWiring.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "story/BookLoadSolver.h"
#include "story/FullBookInfo.h"
#include "story/ReadingContent.h"
#include "story/StoryContentLinks.h"

namespace {

SaveCatalogueValues CatalogueValuesForSave() {
    const auto& values = ServerManager::JsonData.valuesBox;
    SaveCatalogueValues out;
    out.startAmountHearts = values.startAmountHearts;
    out.startAmounTickets = values.startAmounTickets;
    out.maxLimitCurrency = values.maxLimitCurrency;
    // The books whose cached bundles of a listed version the save's repair clears.
    for (const ServerBookData& book : ServerManager::JsonData.Books)
        if (!book.CorruptedBundle.empty()) out.books.push_back({book.UniqueID, book.CorruptedBundle});
    return out;
}

} // namespace

void WireStory(GameWiring& w) {
    GameController& gc = w.controller;
    const GameServices& services = w.services;

    // Catalogue, bundles and the loading bar.
    StoryContentLinks& content = StoryContentLinks::Current();
    content.http = services.http;
    content.backendBaseUrl = services.config.backendUrl;
    content.packagedDataPath = services.packagedDataPath;
    content.BuildForTesters = GameController::BuildForTesters;
    content.LocalCatalogue = GameController::LoadLocalStoriesJSON;
    content.debugState = [] { return GameController::IsDBGModeActive(); };
    content.setGameLoadingProgress = [](float value) { GameloadingScreenHandler::SetLoadingProgress(value); };
    w.seam("StoryContentLinks", [] { return &StoryContentLinks::Current(); });

    // What the save reads of the catalogue and the open book.
    engine::Ref<BookController> bookRef = gc.BookC;
    if (SaveLoadSystem* save = gc.saveLoadSystem.get()) {
        SaveSystemLinks& links = save->links();
        links.catalogue = CatalogueValuesForSave;
        links.SyncCurrenciesValues = [bookRef] {
            if (BookController* b = bookRef.get()) b->SyncCurrenciesValues();
        };
        links.CurrentBookNameAndChapter = [bookRef] {
            BookController* b = bookRef.get();
            return b ? b->CurrentBookNameAndChapter() : std::string();
        };
    }

    // The reading session: the open book's content, the save, and the recovery of a book whose
    // content fails to load. Its neighbours in the running game come with the home.
    if (BookController* book = gc.BookC.get()) {
        BundlesController* bundles = gc.BundlesC.get();
        IReadingContent* readingContent =
            bundles ? &w.keep(std::make_unique<BundlesReadingContent>(*bundles)) : nullptr;
        BookLoadSolver& solver = w.keep(std::make_unique<BookLoadSolver>(*book, gc.saveLoadSystem.get()));
        if (bundles) bundles->bookLoadSolver = &solver;
        book->Configure(BookControllerLinks{gc.saveLoadSystem.get(), readingContent, nullptr, &solver});
        w.seam("BookController", [bookRef] { return bookRef.get(); });
    }

    // Book texts for the screens: the open book's strings and the preview descriptions.
    if (LocalizController* localiz = gc.LocalizC.get()) {
        engine::Ref<BundlesController> bundlesRef = gc.BundlesC;
        localiz->bookStringLookup = [bundlesRef](const std::string& id) {
            BundlesController* b = bundlesRef.get();
            return b ? b->GetBookLocalizString(id) : std::string();
        };
        localiz->bookDescriptionLookup = FullBookInfo::GetPreviewText;
    }
}
