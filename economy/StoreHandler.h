#pragma once
// The store: the currency facade through which every feature changes a balance
// (UseCurrencies: negative spends, positive credits, booked with no spend place and not as
// a purchase; it answers whether the accounting took the change), the store pop-up with up to three packs of
// one currency, the grid and tile placement that the pop-up and the store page share, and the store page
// itself (a unit of kind Store): every pack under a divider per block, or one two-tab module per block in the
// web-shop countries.
#include "economy/EShopSection.h"
#include "economy/InAppData.h"
#include "economy/PurchaseSourceEnum.h"
#include "engine/core/Routine.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ScrollView.h"
#include "foundation/BaseUnit.h"

#include <functional>
#include <string>
#include <vector>

class StorePacksHandler;

class StoreHandler : public BaseUnit {
  public:
    // ---- the currency facade: the accounting's answer, false when it refused the change
    // (a spend the balance does not cover) and nothing changed.
    static bool UseCurrencies(EShopSection section, int amount);
    static bool UseCurrencies(const CurrencyChange& change);
    // Tickets first, then hearts; both entries are sent, also when zero.
    static bool UseCurrencies(int tickets, int hearts);

    // Opens a new store pop-up on one section; see StorePopUpPage. A builder set here
    // replaces it (the reading screen's tests watch the request).
    static void CreateStorePopUp(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum);
    static inline std::function<void(EShopSection, PurchaseSourceEnum)> storePopUpBuilder;

    // ---- placement shared by the pop-up and the page
    // True while no placed tile or divider is still running its entry animation.
    static inline bool wasShown = true;
    // Every tile the store page has placed, in placing order.
    static inline std::vector<engine::Ref<StorePacksHandler>> allPacksList;

    // A grid under `parent`: two columns for mixed packs, else three.
    static engine::GridLayoutGroup* CreateParentGrid(engine::Vec2 spacing, engine::Object* parent,
                                                     bool isMixed);
    static engine::Vec2 GetGridSizes(bool isMixed);
    // Places, fills and shows one tile; increments count and clears wasShown.
    static StorePacksHandler* CreateStorePackInsideWrapperBox(int& count, engine::Object* parentGrid,
                                                              const InAppData& el,
                                                              PurchaseSourceEnum purchaseSourceEnum);
    static DirectionEnum GetEntryDirection(int count, bool is3colomn);
    static void PostShowAct(Page* page);
    static void MoreListenersForPopUpPack(StorePacksHandler* pack, Page* page);

    // ---- the store page
    static constexpr const char* DividerPacks = "CurrencyDividerPacks";
    static constexpr const char* DividerHearts = "CurrencyDividerHearts";
    static constexpr const char* DividerTickets = "CurrencyDividerTickets";

    engine::Ref<engine::Object> parent; // the scroll content
    engine::Ref<engine::ScrollView> scrollRect;
    engine::RoutineHandle scrollingCouratine;
    static inline engine::Ref<StoreHandler> Store;

    // Creates the page under `parent`, keeps it in Store and shows it.
    static StoreHandler* CreateStor(engine::Object* parent);
    void CreateAllPacks();
    void ToCreateGibridStore();
    void CreateDividerUnit(int count, const std::string& templateName);
    static bool IsVip();
    // The page is not filled from data: always throws.
    Page* SetValues(const std::any& data) override;
    void CreateVipPanel() {}
    // The same plain layout placed one unit at a time; nothing starts it.
    engine::Routine CreateAllPacksCouratine();

    static void ResetForTests();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("parent", parent);
        v("scrollRect", scrollRect);
    }

  private:
    std::vector<InAppData> ProductsOf(EShopSection section, bool adsShopFilter) const;
};

ENGINE_REGISTER_COMPONENT(StoreHandler, Page, "StoreHandler");
