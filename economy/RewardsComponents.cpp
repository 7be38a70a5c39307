#include "economy/RewardsComponents.h"

#include "economy/CSVLoader.h"
#include "economy/CalendarHandler.h"
#include "economy/CardUnit.h"
#include "economy/CardsController.h"
#include "economy/CollectionCardPage.h"
#include "economy/ShowCardPopUp.h"
#include "economy/SlotsManager.h"

void RegisterRewardsComponents() {
    using engine::registerComponent;
    registerComponent<CardsController, engine::Component>("CardsController");
    registerComponent<ShowCardPopUp, Page>("ShowCardPopUp");
    registerComponent<CardVideoPlayer, engine::Component>("CardVideoPlayer");
    registerComponent<CollectionCardPage, Page>("CollectionCardPage");
    registerComponent<CardUnit, Page>("CardUnit");
    registerComponent<CalendarHandler, Page>("CalendarHandler");
    registerComponent<SlotsManager, Page>("SlotsManager");
    registerComponent<SlotController, engine::Component>("SlotController");
    registerComponent<CSVLoader, engine::Component>("CSVLoader");
    registerComponent<DiamondsLauncher, engine::Component>("DiamondsLauncher");
    registerComponent<DiamondAnimation, engine::Component>("DiamondAnimation");
}
