/*
 * Builds a store block from a prefab, fills its two grids with packs and switches between them as
 * the tabs change. ToCreateModule sets the section and calls ToSetData, which sizes the grids,
 * creates the packs and sets the tabs. Tab changes arrive through listeners that live from
 * onEnable to onDisable and end in switchGrid, which shows or hides a page only when its stored
 * state changes.
 */
#include "economy/GibridStoreModule.h"

#include "economy/Purchaser.h"
#include "economy/StoreHandler.h"
#include "economy/StorePacksHandler.h"
#include "engine/ui/Graphic.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"

#include <stdexcept>

GibridStoreModule* GibridStoreModule::ToCreateModule(EShopSection section, engine::Object* parent) {
    auto* module = PrefabFactory::CreatePrefab(PrefabName, parent).getComponent<GibridStoreModule>();
    if (!module) throw std::runtime_error(std::string(PrefabName) + " carries no module");
    // The section has to be set before ToSetData, which picks the title, cell size and products by
    // it.
    module->eShopSection = section;
    module->ToSetData();
    return module;
}

void GibridStoreModule::ToSetData() {
    SetGridSizes(adsGridPage.get(), true);
    SetGridSizes(moneyGridPage.get(), false);
    // Both tabs join one group, the object's own if it has one, otherwise a new one.
    auto* group = getComponent<engine::ToggleGroup>();
    if (!group) group = &object().addComponent<engine::ToggleGroup>();
    if (engine::Toggle* t = adToggle.get()) t->setGroup(group);
    if (engine::Toggle* t = moneyToggle.get()) t->setGroup(group);
    // Every section other than MixedPacks and Hearts gets the Tickets title.
    if (engine::TextElement* title = titleTMP.get())
        title->setText(Localiz::G(eShopSection == EShopSection::MixedPacks ? "Packs"
                                  : eShopSection == EShopSection::Hearts   ? "Hearts"
                                                                           : "Tickets"));

    if (Page* ads = adsGridPage.get()) {
        int made = 0;
        for (const InAppData& product : Purchaser::GetProguctList(eShopSection)) {
            if (!product.toEnableForAdStore) continue;
            // Only products enabled for adverts are counted, so the loop stops at the seventh such
            // product, after six packs.
            if (made++ >= MaxAdsPacks) break;
            // The flag is set on a copy, so the purchaser's own record keeps its value.
            InAppData copy(product);
            copy.IsAvailableForAds = true;
            StorePacksHandler::CreateAdsPack(copy, &ads->object());
        }
    }
    if (Page* money = moneyGridPage.get()) {
        for (const InAppData& product : Purchaser::GetProguctList(eShopSection)) {
            // Outside Hearts, a product with a 0 anywhere in its market ID gets no money pack: an
            // ID ending in 10 is left out for Tickets but shown for Hearts.
            if (eShopSection != EShopSection::Hearts && product.marketID.find('0') != std::string::npos)
                continue;
            StorePacksHandler::CreatePack(product, &money->object());
        }
        // Started after the packs are made, so the layout update can take them into account.
        money->startRoutine(money->ToUpdateWrapperLayoutElement());
    }
    if (engine::Toggle* t = adToggle.get()) t->setIsOn(false);
    if (engine::Toggle* t = moneyToggle.get()) t->setIsOn(true);
    SetColor(isAdsOn, adToggle.get()); // a tab that was already off raised no change
}

void GibridStoreModule::SetGridSizes(Page* grid, bool isGreedForAds) {
    if (!grid) return;
    if (auto* layout = grid->getComponent<engine::GridLayoutGroup>()) {
        const bool mixed = eShopSection == EShopSection::MixedPacks;
        layout->setCellSize(StoreHandler::GetGridSizes(mixed));
        layout->setSpacing({5, 50});
        layout->setConstraint(engine::GridConstraint::FixedColumnCount);
        layout->setConstraintCount(mixed ? 2 : 3);
    }
    grid->EntryMode = ::EntryMode::ZOOM;
    grid->ExitMode = ::EntryMode::ZOOM;
    // The advert grid starts fully transparent and the money grid opaque. The advert grid becomes
    // visible once the money page has finished showing, through the action added below.
    if (engine::OpacityGroup* alpha = grid->getComponent<engine::OpacityGroup>())
        alpha->setAlpha(isGreedForAds ? 0.0f : 1.0f);
    if (!isGreedForAds) {
        // The action may run after the advert page is gone, so it holds a reference and checks it.
        engine::Ref<Page> ads = adsGridPage;
        grid->PostShowAction.add(*this, [ads](Page*) {
            if (Page* page = ads.get())
                if (engine::OpacityGroup* alpha = page->getComponent<engine::OpacityGroup>())
                    alpha->setAlpha(1);
        });
    }
}

namespace {

// Acts only on a change: a repeated true does not show the page again, and a false for a page that
// was never on does not hide it. The state is stored even without a page.
void switchGrid(Page* page, bool state, bool& isOn) {
    if (page) {
        if (state && !isOn) {
            page->Show();
            page->startRoutine(page->ToUpdateWrapperLayoutElement());
        } else if (!state && isOn) {
            page->Hide();
        }
    }
    isOn = state;
}

} // namespace

void GibridStoreModule::ToSwichOnAd(bool state) {
    SetColor(state, adToggle.get());
    switchGrid(adsGridPage.get(), state, isAdsOn);
}

void GibridStoreModule::ToSwichOnMoney(bool state) {
    SetColor(state, moneyToggle.get());
    switchGrid(moneyGridPage.get(), state, isMoneyOn);
}

void GibridStoreModule::SetColor(bool state, engine::Toggle* toggle) {
    if (!toggle) return;
    // A selected tab is drawn in full white and the other in half grey, both opaque.
    const float x = state ? 1.0f : 0.5f;
    const engine::Color colour{x, x, x, 1};
    if (engine::Graphic* target = toggle->targetGraphic()) target->setColor(colour);
    if (auto* text = toggle->object().getComponentInChildren<engine::TextElement>(true))
        text->setColor(colour);
}

void GibridStoreModule::ToAddRemoveListener(bool toAdd) {
    for (engine::Toggle* toggle : {adToggle.get(), moneyToggle.get()}) {
        if (!toggle) continue;
        // Removing first keeps a repeated enable from adding a second listener; on disable this is
        // the only step.
        toggle->onValueChanged().removeOwner(*this);
        if (!toAdd) continue;
        if (toggle == adToggle.get())
            toggle->onValueChanged().add(*this, [this](bool on) { ToSwichOnAd(on); });
        else
            toggle->onValueChanged().add(*this, [this](bool on) { ToSwichOnMoney(on); });
    }
}
