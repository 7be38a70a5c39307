// The store page: the plain layout (dividers and grids per block) and the web-shop layout.
#include "economy/GibridStoreModule.h"
#include "economy/IPInfo.h"
#include "economy/Purchaser.h"
#include "economy/StoreHandler.h"
#include "economy/StoreLinks.h"
#include "economy/StorePacksHandler.h"
#include "engine/core/Engine.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"

#include <stdexcept>

namespace {

// Builds the store page's content, either as dividers with grids of tiles or as one module per
// section. CreateStor makes the page, remembers it in Store and shows it; the build methods fill
// the object held in parent. Each of them empties that object first, so calling one again replaces
// the content, and does nothing while parent is unset. In the plain layout a running count goes
// through dividers and tiles and decides the side from which each one enters.
void clearContent(engine::Object& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        engine::destroy(*parent.child(i));
}

} // namespace

StoreHandler* StoreHandler::CreateStor(engine::Object* parent) {
    // The cast gives null both when no unit was made and when it is of another type, and both end
    // in the throw.
    auto* store = dynamic_cast<StoreHandler*>(PrefabFactory::CreateBaseUnit(UIUnitsNames::Store, parent));
    if (!store) throw std::runtime_error("the Store template carries no store page");
    // Set before Show, so code that runs during Show already finds the page.
    Store = store;
    store->Show();
    return store;
}

bool StoreHandler::IsVip() {
    const SaveLoadData* data = SLS::Data();
    return data && data->VIPSubscriptionState;
}

Page* StoreHandler::SetValues(const std::any&) {
    throw std::logic_error("StoreHandler.SetValues is not implemented");
}

std::vector<InAppData> StoreHandler::ProductsOf(EShopSection section, bool adsShopFilter) const {
    // This is a separate list, so erasing from it leaves the purchaser's own list as it was. With
    // the filter on, only products with toEnableForAdStore remain.
    std::vector<InAppData> products = Purchaser::GetProguctList(section);
    if (adsShopFilter) std::erase_if(products, [](const InAppData& p) { return !p.toEnableForAdStore; });
    return products;
}

void StoreHandler::CreateDividerUnit(int count, const std::string& templateName) {
    auto [box, divider] = PrefabFactory::CreatePrefabInsideBox(templateName, parent.get());
    if (!divider) return;
    divider->PostShowAction.add(*divider, [](Page* page) { PostShowAct(page); });
    // An odd count enters from the left, an even one from the right, the same rule as for tiles in
    // a two-column grid.
    divider->EntryDirection = count % 2 != 0 ? DirectionEnum::LEFT : DirectionEnum::RIGHT;
    if (box) box->setPreferredHeight(divider->GetRectSizes().y);
    divider->AnimationSpeed = 7;
    divider->Show();
    wasShown = false;
}

void StoreHandler::CreateAllPacks() {
    engine::Object* content = parent.get();
    if (!content) return;
    clearContent(*content);
    const bool adsShop = IPInfo::IsAdsShop;
    const std::vector<InAppData> mixed = ProductsOf(EShopSection::MixedPacks, adsShop);
    const std::vector<InAppData> tickets = ProductsOf(EShopSection::Tickets, adsShop);
    const std::vector<InAppData> hearts = ProductsOf(EShopSection::Hearts, adsShop);
    const bool vip = IsVip();

    // VIP shifts the count by one, which swaps the sides of the block: the divider gets 0 or 1 and
    // the first tile 1 or 2, so these two enter from opposite sides in both cases.
    CreateDividerUnit(vip ? 0 : 1, DividerPacks);
    engine::GridLayoutGroup* grid = CreateParentGrid({50, 50}, content, true);
    int count = vip ? 1 : 2;
    for (const InAppData& el : mixed)
        if (StorePacksHandler* tile =
                CreateStorePackInsideWrapperBox(count, &grid->object(), el, PurchaseSourceEnum::ShopOrVIP))
            allPacksList.push_back(tile);

    // count carries on from the mixed tiles: without VIP, three placed tiles leave it at 5, so
    // this divider enters from the left.
    CreateDividerUnit(count, DividerHearts);
    grid = CreateParentGrid({5, 50}, content, false);
    // Restarted at 0, because a three-column grid treats counts 0 to 2 as its first row.
    count = 0;
    for (const InAppData& el : hearts)
        if (StorePacksHandler* tile =
                CreateStorePackInsideWrapperBox(count, &grid->object(), el, PurchaseSourceEnum::ShopOrVIP))
            allPacksList.push_back(tile);

    CreateDividerUnit(count, DividerTickets);
    grid = CreateParentGrid({5, 50}, content, false);
    count = 0;
    for (const InAppData& el : tickets)
        if (StorePacksHandler* tile =
                CreateStorePackInsideWrapperBox(count, &grid->object(), el, PurchaseSourceEnum::ShopOrVIP))
            allPacksList.push_back(tile);
}

void StoreHandler::ToCreateGibridStore() {
    engine::Object* content = parent.get();
    if (!content) return;
    clearContent(*content);
    for (EShopSection section : {EShopSection::MixedPacks, EShopSection::Hearts, EShopSection::Tickets})
        GibridStoreModule::ToCreateModule(section, content);
}

engine::Routine StoreHandler::CreateAllPacksCouratine() {
    engine::Object* content = parent.get();
    if (!content) co_return;
    clearContent(*content);
    auto restartScrolling = [this](float end) {
        if (!StoreLinks::scrolling || !scrollRect) return;
        if (scrollingCouratine.running()) stopRoutine(scrollingCouratine);
        scrollingCouratine = startRoutine(StoreLinks::scrolling(scrollRect, scrollingCouratine, end));
    };
    auto shown = [] { return wasShown; };
    restartScrolling(0);
    struct Block {
        const char* divider;
        EShopSection section;
        engine::Vec2 spacing;
    };
    int count = 0;
    for (const Block& block : {Block{DividerPacks, EShopSection::MixedPacks, {50, 50}},
                               Block{DividerHearts, EShopSection::Hearts, {5, 50}},
                               Block{DividerTickets, EShopSection::Tickets, {5, 50}}}) {
        co_await engine::waitUntil(shown);
        CreateDividerUnit(count, block.divider);
        engine::Ref<engine::Object> grid =
            &CreateParentGrid(block.spacing, content, block.section == EShopSection::MixedPacks)->object();
        count = 0;
        for (const InAppData& el : Purchaser::GetProguctList(block.section)) {
            co_await engine::waitUntil(shown);
            // The grid may have been destroyed during the wait, so it is checked again before use.
            if (!grid) co_return;
            CreateStorePackInsideWrapperBox(count, grid.get(), el, PurchaseSourceEnum::ShopOrVIP);
        }
    }
    restartScrolling(1);
}
