#include "economy/StoreComponents.h"

#include "economy/GibridStoreModule.h"
#include "economy/StoreHandler.h"
#include "economy/StorePacksHandler.h"
#include "economy/StorePopUpPage.h"
#include "economy/StoreVipPanelHandler.h"

void RegisterStoreComponents() {
    // The types register beside their classes, in their headers, which this unit includes.
}
