#pragma once
// A banner of an active offer in the home's strip: its art, the hearts and tickets it
// gives, its price (beside a crossed-out higher one on a wide screen) and a countdown to its
// end. Pressing it opens the offer's pop-up; at the end of the countdown it hides, and the
// strip with it when it was the strip's only banner.
#include "economy/InAppData.h"
#include "economy/OfferCountdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

#include <optional>
#include <string>

class OfferBannerHandler : public BaseUnit {
  public:
    engine::Ref<engine::TextElement> heartsAmountTMP, ticketsAmountTMP, timerTMP, priceTMP, crossedPriceTMP;
    // The offer's localised name.
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::Image> personImage, BGImage, buttonImage;
    engine::Ref<engine::Object> infoPanel;
    std::optional<InAppData> inAppData;
    OfferCountdown timer;
    bool isTab = false;
    // The layout element of the banner strip, which takes the banner's height.
    engine::Ref<engine::LayoutElement> parentBanner;

    // Above 9:16 (width over height) a screen is wide.
    static constexpr float WideAspect = 0.5625f;
    static bool IsWideScreen();
    // The art's kind: the "poor" variants share their kind's art.
    static OfferType ArtKind(OfferType type);
    // The localised name of the kind's art ("OfferName_Horn" for HornPoor too).
    static std::string NameOf(OfferType type);

    // A new banner in a layout wrapper box under the strip's content: the wide-screen
    // template on a wide screen. None when there is no strip.
    static OfferBannerHandler* CreateOfferBaner();

    // Fills the banner from an InAppData of an offer and starts its countdown.
    Page* SetValues(const std::any& data) override;
    void SetSprites();
    void AddListener();
    void StartTimer();
    void StopTimer();
    void PauseTimer();
    void UnpauseTimer();
    void OnTimerValueChangeEvent(float reminingSeconds);
    void OnTimerFinishedEvent();

    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("heartsAmountTMP", heartsAmountTMP);
        v("ticketsAmountTMP", ticketsAmountTMP);
        v("timerTMP", timerTMP);
        v("priceTMP", priceTMP);
        v("crossedPriceTMP", crossedPriceTMP);
        v("personImage", personImage);
        v("BGImage", BGImage);
        v("buttonImage", buttonImage);
        v("infoPanel", infoPanel);
        v("nameText", nameText);
    }

  private:
    OfferType kind() const;
};

ENGINE_REGISTER_COMPONENT(OfferBannerHandler, Page, "OfferBannerHandler");
