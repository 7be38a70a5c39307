/*
 * Ties the rewards screens and the home manager together with callbacks: the rewards side asks for
 * pieces of the home when it needs them, and the manager gets functions to open the card
 * collection and read the country switch.
 */
#include "home/RewardsHooks.h"

#include "economy/CardsController.h"
#include "economy/IPInfo.h"
#include "economy/RewardsComponents.h"
#include "economy/RewardsLinks.h"
#include "home/UIManager.h"

void InstallRewards(UIManager& manager) {
    RegisterRewardsComponents();
    // The stored lambdas can outlive the home, so they hold this Ref, not the plain reference, and
    // answer null once the manager is gone.
    engine::Ref<UIManager> home = &manager;
    RewardsLinks::createdPageParent = [home]() -> engine::Object* {
        UIManager* m = home.get();
        return m ? m->createdPageParent.get() : nullptr;
    };
    RewardsLinks::cardCollectionButton = [home]() -> engine::Object* {
        UIManager* m = home.get();
        OnClickButtonAnimation* button = m ? m->cardCollectionButton.get() : nullptr;
        return button ? &button->object() : nullptr;
    };
    RewardsLinks::ticketsCounter = [home]() -> engine::TextElement* {
        UIManager* m = home.get();
        return m ? m->ticketsAmount.get() : nullptr;
    };
    RewardsLinks::heartsCounter = [home]() -> engine::TextElement* {
        UIManager* m = home.get();
        return m ? m->heartAmount.get() : nullptr;
    };
    manager.showCardCollection = [] { CardsController::ShowCollection(); };
    // Read at each call, so a later change of the switch is seen.
    manager.isCountryExclusionSlot = [] { return IPInfo::IsCountryExclusionSlot; };
    CardsController::UpdateOpenedCardsNumber();
}
