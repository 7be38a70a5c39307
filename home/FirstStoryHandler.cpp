/*
 * Chooses the start books for the current language and places their covers one by one. SetValues
 * binds the home button and starts InstallCovers, which waits on wasCoverShown before each cover;
 * a cover's PostShowAction raises the flag again, so one finishes showing before the next is made.
 * The offer banner hook is called after the last cover's Show starts, without waiting for it to
 * end.
 */
#include "home/FirstStoryHandler.h"

#include "engine/ui/LayoutGroups.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "home/CoverBookHandler.h"
#include "home/UIManager.h"
#include "story/ServerManager.h"

#include <algorithm>

FirstStoryHandler* FirstStoryHandler::CreateFirstStoryUnit() {
    try {
        // A unit of another class becomes null through the cast, and a std::exception is logged
        // and gives null as well.
        return dynamic_cast<FirstStoryHandler*>(
            PrefabFactory::CreateBaseUnit(UIUnitsNames::FirstStory, PrefabFactory::parentPopUp()));
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
        return nullptr;
    }
}

std::vector<std::string> FirstStoryHandler::startBook() {
    const std::string tag = LocalizController::CurrentLanguageTag();
    // The first entry listing the tag wins, even if a later one lists it too; an unlisted language
    // gives no books.
    for (const StartBooksData& entry : ServerManager::JsonData.StartBooks)
        if (std::find(entry.langTag.begin(), entry.langTag.end(), tag) != entry.langTag.end())
            return entry.books;
    return {};
}

Page* FirstStoryHandler::SetValues(const std::any& /*data*/) {
    std::vector<std::string> books = startBook();
    if (OnClickButtonAnimation* button = homeButton.get(); button && !homeBound_) {
        homeBound_ = true;
        button->OnEndAnimation.add(*this, [this] { Hide(); });
    }
    startRoutine(InstallCovers(std::move(books)));
    return this;
}

// The list is taken by value because the routine lives on after SetValues returns.
engine::Routine FirstStoryHandler::InstallCovers(std::vector<std::string> books) {
    wasCoverShown = true;
    int counter = 0;
    engine::Object* grid = parentCovers.get();
    if (!grid) co_return;
    if (auto* layout = grid->getComponent<engine::GridLayoutGroup>()) {
        const float width = UIManager::GetGridCellX(2, 50);
        // A cell width of 400 gives a height of 550.
        layout->setCellSize({width, width * 1.375f});
        layout->setSpacing({50, 50});
    }
    for (const std::string& id : books) {
        co_await engine::waitUntil([this] { return wasCoverShown; });
        // The grid may have gone during the wait, so it is checked again.
        if (!parentCovers) co_return;
        wasCoverShown = false;
        auto [box, cover] = CoverBookHandler::CreateCoverBookUnitInsideBox(parentCovers.get());
        if (!cover) {
            // With no cover there is no PostShowAction to raise the flag, and the next wait would
            // never end.
            wasCoverShown = true;
            continue;
        }
        cover->isStartBook = true;
        cover->SetValues(id);
        cover->PostShowAction.add(*this, [this](Page*) { wasCoverShown = true; });
        // Counts placed covers, not failed ones: the first enters with RIGHT, the second with
        // LEFT.
        cover->EntryDirection = counter % 2 == 1 ? ::DirectionEnum::LEFT : ::DirectionEnum::RIGHT;
        cover->Show();
        ++counter;
    }
    if (ToCheckAndShowOfferBanner) ToCheckAndShowOfferBanner();
}
