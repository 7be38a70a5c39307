#include "economy/RewardsComponents.h"

#include "economy/CSVLoader.h"
#include "economy/CalendarHandler.h"
#include "economy/CardUnit.h"
#include "economy/CardsController.h"
#include "economy/CollectionCardPage.h"
#include "economy/ShowCardPopUp.h"
#include "economy/SlotsManager.h"

void RegisterRewardsComponents() {
    // The types register beside their classes, in their headers, which this unit includes.
}
