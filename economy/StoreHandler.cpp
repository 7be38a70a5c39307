// The currency facade, the store pop-up request and the tile placement on store grids.
#include "economy/StoreHandler.h"

#include "economy/StoreLinks.h"
#include "economy/StorePacksHandler.h"
#include "economy/StorePopUpPage.h"
#include "engine/core/Engine.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

// Changes balances, opens the store pop-up and places pack tiles on grids. The currency overloads
// all end in the one that takes a CurrencyChange, which passes it to SaveLoadSystem and returns
// its answer. Tiles are placed by making a grid with CreateParentGrid and then calling
// CreateStorePackInsideWrapperBox once per pack with the same count. wasShown links a placement to
// the end of its entry animation: placing clears it and PostShowAct sets it.
bool StoreHandler::UseCurrencies(EShopSection section, int amount) {
    return UseCurrencies(CurrencyChange{{section, amount}});
}

bool StoreHandler::UseCurrencies(const CurrencyChange& change) {
    SaveLoadSystem* sls = SaveLoadSystem::Instance;
    return sls && sls->UseCurrencies(change, std::nullopt, false);
}

bool StoreHandler::UseCurrencies(int tickets, int hearts) {
    return UseCurrencies(CurrencyChange{{EShopSection::Tickets, tickets}, {EShopSection::Hearts, hearts}});
}

void StoreHandler::CreateStorePopUp(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum) {
    if (storePopUpBuilder) {
        storePopUpBuilder(currencyType, purchaseSourceEnum);
        return;
    }
    // A failure to build the pop-up is logged and goes no further, so the caller runs on.
    try {
        StorePopUpPage::Create(currencyType, purchaseSourceEnum);
    } catch (const std::exception& e) {
        OwnDebug::LogError(std::string("CreateStorePopUp: ") + e.what());
    }
}

// Both layouts fill the same width. On a 1080 canvas mixed cells are 465 wide, and two with the
// page's gap of 50 take 980; the others are about 323.3 wide, and three with two gaps of 5 also
// take 980.
engine::Vec2 StoreHandler::GetGridSizes(bool isMixed) {
    const float w = StoreLinks::CanvasWidth();
    if (isMixed) {
        const float width = (w - 150) / 2;
        return {width, 1.410072f * width};
    }
    const float width = (w - 110) / 3;
    return {width, 1.7192982f * width};
}

engine::GridLayoutGroup* StoreHandler::CreateParentGrid(engine::Vec2 spacing, engine::Object* parent,
                                                        bool isMixed) {
    engine::Object& grid = engine::Engine::current()->createObject(isMixed ? "MixedGrid" : "Grid", parent);
    engine::RectFields rect;
    rect.sizeDelta = {0, 0};
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    grid.setRect(rect);
    auto& layout = grid.addComponent<engine::GridLayoutGroup>();
    layout.setCellSize(GetGridSizes(isMixed));
    layout.setConstraint(engine::GridConstraint::FixedColumnCount);
    layout.setConstraintCount(isMixed ? 2 : 3);
    layout.setSpacing(spacing);
    layout.setChildAlignment(1); // upper centre
    return &layout;
}

// With three columns, counts 0 to 2, the first row, enter from the left and later tiles from the
// right. With two columns the sides alternate: 1 is left, 2 is right.
DirectionEnum StoreHandler::GetEntryDirection(int count, bool is3colomn) {
    if (is3colomn) return count < 3 ? DirectionEnum::LEFT : DirectionEnum::RIGHT;
    return count % 2 != 0 ? DirectionEnum::LEFT : DirectionEnum::RIGHT;
}

StorePacksHandler* StoreHandler::CreateStorePackInsideWrapperBox(int& count, engine::Object* parentGrid,
                                                                 const InAppData& el,
                                                                 PurchaseSourceEnum purchaseSourceEnum) {
    auto [box, tile] = StorePacksHandler::CreatePackInsideWrapperBox(el, parentGrid);
    // Without a tile count stays as it was, so the next pack takes this one's place in the order.
    if (!tile) return nullptr;
    tile->startRoutine(tile->ToUpdateWrapperLayoutElement());
    // Added before Show, so the end of the animation cannot be missed.
    tile->PostShowAction.add(*tile, [](Page* page) { PostShowAct(page); });
    tile->EntryDirection = GetEntryDirection(count, el.eShopSection != EShopSection::MixedPacks);
    if (box) box->setEnabled(false);
    tile->AnimationSpeed = 7;
    tile->Show();
    wasShown = false;
    ++count;
    tile->purchaseSourceEnum = purchaseSourceEnum;
    return tile;
}

void StoreHandler::PostShowAct(Page*) {
    wasShown = true;
}

void StoreHandler::MoreListenersForPopUpPack(StorePacksHandler*, Page* page) {
    if (page) page->Hide();
}

void StoreHandler::ResetForTests() {
    // True is the resting state: a wait on wasShown must pass at once when nothing has been
    // placed.
    wasShown = true;
    allPacksList.clear();
    Store = nullptr;
    storePopUpBuilder = nullptr;
}
