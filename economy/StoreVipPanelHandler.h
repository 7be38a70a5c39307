#pragma once
// The VIP panel: a store unit that advertises the VIP state (its ticket and heart
// multipliers and a description) with two buttons that buy the weekly and the monthly VIP
// products. Nothing places it on the store page yet.
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

#include <functional>
#include <string>
#include <utility>

class StoreVipPanelHandler : public BaseUnit {
  public:
    static constexpr const char* WeeklyID = "vip.subscription.weekly";
    static constexpr const char* MonthlyID = "vip.subscription.monthly";

    engine::Ref<engine::TextElement> ticketsX, heartsX, descripion;
    // Run on the panel's post-show event once it is filled (the creator sets it).
    std::function<void(Page*)> PostShowAct;
    static inline std::pair<engine::Ref<engine::LayoutElement>, engine::Ref<StoreVipPanelHandler>> module;

    StoreVipPanelHandler();
    static std::pair<engine::LayoutElement*, StoreVipPanelHandler*> CreateVipPanel(engine::Object* parent);
    Page* SetValues(const std::any& data) override;
    // Hands the catalogue's product of that id (none when missing) to the purchase step.
    static void ActivatePurchaseHandler(const std::string& marketID);

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("ticketsX", ticketsX);
        v("heartsX", heartsX);
        v("descripion", descripion);
    }
};

ENGINE_REGISTER_COMPONENT(StoreVipPanelHandler, Page, "StoreVipPanelHandler");
