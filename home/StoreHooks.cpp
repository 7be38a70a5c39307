/*
 * Connects the store and the home manager in both directions: StoreLinks gets functions that reach
 * into the home, and the manager gets functions that create and rebuild the store page. Nothing is
 * built here beyond registering the components; the rest happens when a callback is called.
 */
#include "home/StoreHooks.h"

#include "economy/IPInfo.h"
#include "economy/RecoveryTicketsData.h"
#include "economy/StoreComponents.h"
#include "economy/StoreHandler.h"
#include "economy/StoreLinks.h"
#include "engine/ui/RectTransform.h"
#include "home/UIManager.h"

void InstallStore(UIManager& manager) {
    RegisterStoreComponents();
    // The links can outlive the home, so each one that needs it tests this Ref and otherwise does
    // nothing or returns a fallback.
    engine::Ref<UIManager> home = &manager;
    StoreLinks::canvasWidth = [home] {
        UIManager* m = home.get();
        engine::Object* canvas = m ? m->CanvasRect.get() : nullptr;
        // Without a home or a canvas the width falls back to 1080, so callers still get a usable
        // number.
        return canvas ? engine::RectTransform(*canvas).size().x : 1080.0f;
    };
    StoreLinks::updateCurrencyInfo = [home] {
        if (UIManager* m = home.get()) m->UpdateCurrencyInfo();
    };
    StoreLinks::updateStore = [home] {
        if (UIManager* m = home.get()) m->UpdateStore();
    };
    StoreLinks::ticketsCounter = [home]() -> engine::TextElement* {
        UIManager* m = home.get();
        return m ? m->ticketsAmount.get() : nullptr;
    };
    StoreLinks::scrolling = [](engine::Ref<engine::ScrollView> view, engine::RoutineHandle previous,
                               float end) {
        return UIManager::Scrolling(std::move(view), std::move(previous), end);
    };
    manager.checkTicketRecovery = [] { RecoveryTicketsData::Check(); };
    manager.createStorePage = [](engine::Object* parent) -> Page* {
        StoreHandler* store = StoreHandler::CreateStor(parent);
        // Decided at each creation of a page, so the switch has to be set before the store is
        // opened.
        if (IPInfo::IsXsollaShop)
            store->ToCreateGibridStore();
        else
            store->CreateAllPacks();
        return store;
    };
    manager.rebuildStore = [](Page* page) {
        // A null page or one of another class is left alone.
        if (auto* store = dynamic_cast<StoreHandler*>(page)) store->CreateAllPacks();
    };
}
