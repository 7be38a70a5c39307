/*
 * Supplies the callbacks through which the home screen manager reaches the shelves, the covers, an
 * open preview and the continue button. InstallHomeMenus sets them; control then comes back here
 * when the manager calls a hook, and a continue press ends in LoadBook, in the tickets store, or
 * in nothing when no book was opened before.
 */
#include "home/HomeMenus.h"

#include "economy/StoreHandler.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/SaveLoadSystem.h"
#include "home/BookModulesHandler.h"
#include "home/CalendarGiftsPanel.h"
#include "home/CoverBookHandler.h"
#include "home/DateInfoPanel.h"
#include "home/DatePreviewPopUp.h"
#include "home/FirstStoryHandler.h"
#include "home/FirstStoryPreview.h"
#include "home/MainDynamicSlider.h"
#include "home/PreviewBookHandler.h"
#include "home/ScrollRectEx.h"
#include "home/SettingsPopUp.h"
#include "home/StorePack.h"
#include "home/UIManager.h"
#include "home/UIMenuManager.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

void RegisterHomeMenuComponents() {
    // The types register beside their classes, in their headers, which this unit includes.
}

void OnContinueReadingButtonClicked(UIManager& manager) {
    const std::optional<std::string> last = FullBookInfo::GetLastOpenedBook();
    if (!last) return;
    // Inside a chapter already begun the launch carries no price, so the ticket balance is not
    // looked at.
    if (!FullBookInfo::IsNewChapterToStart(*last)) {
        manager.LoadBook(*last, false);
        return;
    }
    const int price = ServerManager::JsonData.valuesBox.chapterCostInTickets;
    SaveLoadSystem* save = SaveLoadSystem::Instance;
    // A missing save counts as a short balance. With a price of 2, a balance of 1 opens the store
    // and a balance of 2 goes on to the launch.
    if (!save || save->Tickets < price) {
        StoreHandler::CreateStorePopUp(EShopSection::Tickets, PurchaseSourceEnum::Home);
        return;
    }
    manager.LoadBook(*last, false, {{EShopSection::Tickets, -price}}, PurchaseSourceEnum::Home);
}

void InstallHomeMenus(UIManager& manager) {
    RegisterHomeMenuComponents();
    manager.installGenreModules = [](engine::Object* parent) {
        BookModulesHandler::StartInstallation(parent);
    };
    manager.refreshBookPreview = [](Page* preview) {
        if (auto* page = dynamic_cast<PreviewBookHandler*>(preview)) page->UpdateReadingProgress();
    };
    manager.updateReadingProgressToDisplay = [] {
        if (auto covers = CoverBookHandler::GetCurrentBook())
            for (CoverBookHandler* cover : *covers)
                cover->UpdateRedingProgress();
    };
    // The captured reference is good for as long as the hook can run, because the manager itself
    // holds the hook.
    manager.continueReading = [&manager] { OnContinueReadingButtonClicked(manager); };
}
