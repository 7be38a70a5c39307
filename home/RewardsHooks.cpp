#include "home/RewardsHooks.h"

#include "economy/CardsController.h"
#include "economy/IPInfo.h"
#include "economy/RewardsComponents.h"
#include "economy/RewardsLinks.h"
#include "home/UIManager.h"

void InstallRewards(UIManager& manager, const RewardsServices& services) {
    RegisterRewardsComponents();
    RewardsLinks::http = services.http;
    RewardsLinks::settings = services.settings;
    RewardsLinks::dataFolder = services.dataFolder;
    RewardsLinks::backendUrl = services.backendUrl;
    RewardsLinks::sheetServiceUrl =
        services.sheetServiceUrl.empty() ? services.backendUrl : services.sheetServiceUrl;
    RewardsLinks::googleTableID = services.googleTableID;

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
    manager.isCountryExclusionSlot = [] { return IPInfo::IsCountryExclusionSlot; };
    CardsController::UpdateOpenedCardsNumber();
}
