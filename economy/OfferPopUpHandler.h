#pragma once
// The pop-up of an offer: its art and name, the hearts and tickets it gives, its price, a
// countdown to its end and the buy button, which hands the offer to the purchase step. It
// closes on its backdrop or close button, after buying or when its countdown ends, and
// destroys itself whenever it is switched off.
#include "economy/InAppData.h"
#include "economy/OfferCountdown.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "foundation/OnClickButtonAnimation.h"

#include <optional>

class OfferPopUpHandler : public BaseUnit {
  public:
    engine::Ref<engine::Image> personImage, offerNameImage;
    engine::Ref<engine::Button> close;
    engine::Ref<OnClickButtonAnimation> buyButton;
    engine::Ref<engine::TextElement> priceText, crossedPriceText, heartsAmountText, ticketsAmountText, timerText;
    // The offer's localised name, on its name image.
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::Button> bgButton;
    std::optional<InAppData> inAppData;
    OfferCountdown timer;

    // A new pop-up under the home's pop-up parent.
    static OfferPopUpHandler* CreateOfferPopUpHandler();

    // Fills the pop-up from an InAppData of an offer and starts its countdown.
    Page* SetValues(const std::any& data) override;
    void SetSprites(const InAppData& inAppData);
    void AddListeners();
    void Buy();
    void StartTimer();
    void StopTimer();
    void PauseTimer();
    void UnpauseTimer();
    void OnTimerValueChangeEvent(float reminingSeconds);
    void OnTimerFinishedEvent();

    void onDisable() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("personImage", personImage);
        v("offerNameImage", offerNameImage);
        v("close", close);
        v("buyButton", buyButton);
        v("priceText", priceText);
        v("crossedPriceText", crossedPriceText);
        v("heartsAmountText", heartsAmountText);
        v("ticketsAmountText", ticketsAmountText);
        v("timerText", timerText);
        v("bgButton", bgButton);
        v("nameText", nameText);
    }
};

ENGINE_REGISTER_COMPONENT(OfferPopUpHandler, Page, "OfferPopUpHandler");
