#pragma once
// One block of the web-shop store layout (template "GibridStoreModulePrefab"): a title and
// two tabs over two grids of one section, the packs taken by watching adverts and the packs
// for money. The money tab is on when the module is made.
#include "economy/EShopSection.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Toggle.h"
#include "foundation/Page.h"

class GibridStoreModule : public engine::Component {
  public:
    static constexpr const char* PrefabName = "GibridStoreModulePrefab";
    static constexpr int MaxAdsPacks = 6;

    engine::Ref<engine::Toggle> adToggle, moneyToggle;
    engine::Ref<engine::TextElement> titleTMP;
    engine::Ref<engine::Object> wrapperBoxForGrids;
    EShopSection eShopSection = EShopSection::Hearts;
    engine::Ref<Page> adsGridPage, moneyGridPage;
    bool isMoneyOn = false, isAdsOn = false;

    static GibridStoreModule* ToCreateModule(EShopSection eShopSection, engine::Object* parent);
    void ToSetData();
    void SetGridSizes(Page* grid, bool isGreedForAds);
    void ToSwichOnAd(bool state);
    void ToSwichOnMoney(bool state);
    static void SetColor(bool state, engine::Toggle* toggle);
    void ToAddRemoveListener(bool toAdd);

    void onEnable() override { ToAddRemoveListener(true); }
    void onDisable() override { ToAddRemoveListener(false); }

    template <class V> void fields(V& v) {
        v("adToggle", adToggle);
        v("moneyToggle", moneyToggle);
        v("titleTMP", titleTMP);
        v("wrapperBoxForGrids", wrapperBoxForGrids);
        v("adsGridPage", adsGridPage);
        v("moneyGridPage", moneyGridPage);
    }
};

ENGINE_REGISTER_COMPONENT(GibridStoreModule, engine::Component, "GibridStoreModule");
