#include "economy/StoreComponents.h"

#include "economy/GibridStoreModule.h"
#include "economy/StoreHandler.h"
#include "economy/StorePacksHandler.h"
#include "economy/StorePopUpPage.h"
#include "economy/StoreVipPanelHandler.h"

void RegisterStoreComponents() {
    using engine::registerComponent;
    registerComponent<StoreHandler, Page>("StoreHandler");
    registerComponent<StorePopUpPage, Page>("StorePopUpPage");
    registerComponent<StorePacksHandler, Page>("StorePacksHandler");
    registerComponent<StoreVipPanelHandler, Page>("StoreVipPanelHandler");
    registerComponent<GibridStoreModule, engine::Component>("GibridStoreModule");
}
