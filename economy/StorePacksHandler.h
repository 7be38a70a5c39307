#pragma once
// A store pack tile: one product on the store page, in the store pop-up or in a web-shop
// module. A paid tile shows the price beside a crossed-out higher one and hands the product
// to the purchase step when pressed; a rewarded-ad tile is taken by watching adverts under
// the pack's daily limits (views a day, a cool-down between views, days in a cycle), and
// pays its hearts and tickets once the reward rule is met.
#include "economy/InAppData.h"
#include "economy/JournalRecords.h"
#include "economy/OfferType.h"
#include "economy/PurchaseSourceEnum.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/Timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class StorePacksHandler : public BaseUnit {
  public:
    PurchaseSourceEnum purchaseSourceEnum = PurchaseSourceEnum::ShopOrVIP;
    engine::Ref<engine::Image> packImage, buttonImage;
    engine::Ref<engine::TextElement> heartsValueTMP, ticketsValueTMP, crossedPriceValueTMP, priceValueTMP;
    engine::Ref<engine::TextElement> hintTMP;
    engine::Ref<engine::Button> hintButton;
    engine::Ref<engine::Object> hintPanel;
    engine::Ref<engine::Object> noAdsRibbon, theBest;
    engine::Ref<engine::Image> scrollbar; // its fill is the cycle progress
    engine::Ref<engine::TextElement> scrollbarTextTMP;

    std::optional<InAppData> inAppData;
    std::optional<AdJournal> adJournal;
    std::unique_ptr<Timer> timer;
    int countedTodayViewedAds = 0;
    int calculatedDays = 0;
    bool isStateToGiveReward = false;
    engine::Event<> OnClickedPopUpStorePack;

    static inline const std::vector<OfferType> tryActivateOffers = {
        OfferType::LuckyDayPoor, OfferType::LuckyDay, OfferType::SecretOffer};

    static StorePacksHandler* CreatePack(const InAppData& data, engine::Object* parent);
    static StorePacksHandler* CreateAdsPack(const InAppData& data, engine::Object* parent);
    // An ad tile for an ad pack, else a paid tile, inside a wrapper box; filled.
    static std::pair<engine::LayoutElement*, StorePacksHandler*>
    CreatePackInsideWrapperBox(const InAppData& data, engine::Object* parent);

    // Fills the tile from an InAppData.
    Page* SetValues(const std::any& data) override;
    void AddMoreListener(std::function<void()> action);

    void OnClickedBonusPack();
    // The advert's answer for this tile.
    void OnAdvertWatched(bool success);
    void UpdateAdsPackInfo();
    void PayRewadAndShowPopUp();
    void ShowInfoPopUp(const std::string& message);
    void OnClickHintButton();
    engine::Routine HideHint(float sec);
    void StartTimer(int sec);
    void StopTimer();
    void PauseTimer();
    void UnpauseTimer();
    void OnTimerValueChanged(float sec);
    void OnFinishedTimer();
    void SetPriceInfo();
    void SetPriseValueForBonusPack();
    void SetHeartsAndTicketsValues();
    void SetScrollBarValue();
    void AddHintListener();

    bool isAdPack() const { return inAppData && inAppData->IsAvailableForAds; }
    int intervalInSeconds() const { return adJournal ? adJournal->intervalInSeconds : 0; }
    int timesADay() const { return adJournal ? adJournal->timesADay : 0; }
    int days() const { return adJournal ? adJournal->days : 0; }
    int timeLeft() const { return adJournal ? adJournal->GetTimeLeft() : 0; }
    OnClickButtonAnimation* onPack() const;
    bool pressable() const;

    // The crossed-out price: price × (1 + profit / 100) rounded to cents, ties to even,
    // without trailing zeros ("6.49", "300"), with the given decimal mark.
    static std::string CrossedOutPrice(double price, int profitValue, char decimalMark);

    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("purchaseSourceEnum", purchaseSourceEnum);
        v("packImage", packImage);
        v("buttonImage", buttonImage);
        v("heartsValueTMP", heartsValueTMP);
        v("ticketsValueTMP", ticketsValueTMP);
        v("crossedPriceValueTMP", crossedPriceValueTMP);
        v("priceValueTMP", priceValueTMP);
        v("hintTMP", hintTMP);
        v("hintButton", hintButton);
        v("hintPanel", hintPanel);
        v("noAdsRibbon", noAdsRibbon);
        v("theBest", theBest);
        v("scrollbar", scrollbar);
        v("scrollbarTextTMP", scrollbarTextTMP);
    }

  private:
    void setPressable(bool on);
    void setCrossedText(const std::string& text);
    engine::RoutineHandle hideHint_;
    // A stopped countdown lives on until the next one: it may be stopping from its own event.
    std::unique_ptr<Timer> retiredTimer_;
};

ENGINE_REGISTER_COMPONENT(StorePacksHandler, Page, "StorePacksHandler");
