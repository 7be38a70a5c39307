/*
 * Gives the offer code its view of the home as callbacks. They read the manager's state when
 * called, so the answers follow the current screen, and once the manager has gone they give a null
 * parent and "not reading". The activation setting is copied at installation.
 */
#include "home/OfferHooks.h"

#include "economy/OfferController.h"
#include "economy/OfferLinks.h"
#include "home/FirstStoryHandler.h"
#include "home/UIManager.h"

void InstallOffers(UIManager& manager, bool activation) {
    engine::Ref<UIManager> home = &manager;
    OfferController::activationEnabled = activation;
    OfferLinks::offerBannersParent = [home]() -> engine::ScrollView* {
        UIManager* m = home.get();
        return m ? m->offerBannersParent.get() : nullptr;
    };
    OfferLinks::isReadingState = [home] {
        UIManager* m = home.get();
        return m && m->currentMenuState == MenuStates::OnReadingStories;
    };
    OfferLinks::openPageKinds = [] {
        std::vector<UIUnitsNames> kinds;
        // Pages already destroyed are skipped; two open pages of one kind appear twice.
        for (const engine::Ref<Page>& page : UIManager::pages)
            if (const Page* p = page.get()) kinds.push_back(p->unitName);
        return kinds;
    };
    FirstStoryHandler::ToCheckAndShowOfferBanner = [] { OfferController::ToCheckAndShowOfferBanner(); };
}
