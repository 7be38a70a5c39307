#pragma once
// The end-of-chapter page: opened over the reading screen when a chapter or the whole book
// ends. Filling it settles the book's reading progress and the finished chapter's
// statistics; it shows the cover, a title naming what was finished, the next chapter's
// description and the continue (for the chapter's ticket cost) and exit buttons, whose
// panels slide in one after another. The tickets are taken only once the next chapter's
// load has succeeded. The page is destroyed when hidden (its template says so).
#include "economy/AdController.h"
#include "economy/EShopSection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "foundation/BookLoadData.h"
#include "foundation/ButtonTemplateHandler.h"
#include "reading/EndChapterConfig.h"

#include <functional>
#include <optional>
#include <string>

class SaveLoadSystem;

class EndChapterHandler : public BaseUnit {
  public:
    using AdType = AdController::AdType;
    using AdPlaycement = AdController::AdPlaycement;
    // Where the page's advert requests go: the advert component unless replaced (tests).
    using AdRequest =
        std::function<void(AdType type, AdPlaycement placement, std::function<void(bool)> done)>;
    static inline AdRequest checkAdAndShowAdType;

    // ---- template parts
    engine::Ref<engine::Image> coverImage;
    engine::Ref<engine::TextElement> titleEndTMP, discriptionTMP, bonusTMP;
    engine::Ref<engine::Image> currencyBonusImage;
    engine::Ref<ButtonTemplateHandler> exitButton, continueButton, adButton;
    engine::Ref<Page> discriptionPage, bonusPage, buttonsPage;

    // ---- tuning values copied when filled
    int skipEndChapterAdInHearts = 0;
    int chapterCostInTickets = 0;
    int endChapterBonusInHearts = 0;
    int vipHeartsX = 0;
    bool isVip = false;

    // ---- what the page was filled with
    EndChapterConfig config;
    std::string bookName;
    bool isChapterReadBefore = false;
    BookLoadData bookLoadData; // the book's record as the filling left it
    bool wasShown = false;

    // Creates the page under the home screen's pop-up parent; none when the template's
    // unit is of another class. Neither filled nor shown.
    static EndChapterHandler* CreateEndChapter();

    // Fills the page from an EndChapterConfig (anything else is an error): progress,
    // reading tracker, save, texts, buttons, the session's chapter statistics.
    Page* SetValues(const std::any& data) override;
    // The entrance, started by the reading screen on its own component once the page is
    // shown: the description panel, then the buttons panel slide in.
    engine::Routine ShowUnits();

    // ---- button actions
    void OnClickedToContinue();
    // Launches the next chapter with its tickets as the launch's price.
    void ToNextChapter();
    void ToExit();
    void OnClickedShowAdRewardVideoToDoubleBonus();
    // No button or code uses these two.
    void ToPayForContinueWithoutAds();
    void ToWatchAdsAndContinue();

    // Hides the page; on the home screen's first successful load after filling (the launch
    // has taken its own price).
    void OnEndSuccessfulLoadChapter();
    void ToWatchAdsAndExit();
    void HideAndExit();

    // ---- the rating prompt (EndChapterRating.cpp); dormant: the first routine ends at once
    static constexpr bool RatingPromptWired = false;
    engine::Routine ToHandlePlayerRatingTrackers();
    void ToShowGratefullPopUp();
    void ToAddGiftAndToShowRateUsWindow();
    engine::Routine ToShowRateUsWindow(float sec);
    void ToSaveRatingBehabior(bool wasRated);
    engine::Routine InAppReview();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("coverImage", coverImage);
        v("titleEndTMP", titleEndTMP);
        v("discriptionTMP", discriptionTMP);
        v("bonusTMP", bonusTMP);
        v("currencyBonusImage", currencyBonusImage);
        v("exitButton", exitButton);
        v("continueButton", continueButton);
        v("adButton", adButton);
        v("discriptionPage", discriptionPage);
        v("bonusPage", bonusPage);
        v("buttonsPage", buttonsPage);
    }

  private:
    SaveLoadSystem* saveSystem() const;
    int ticketBalance() const;
    void SlideUnit(Page* unit, DirectionEnum direction);
    void requestAd(AdType type, std::function<void(bool)> done);
    void LaunchNextChapter(const CurrencyChange& charge);
    void stopListeningToLoads();
    std::string bonusText(int hearts) const;

    bool listensToPostShow_ = false;
    std::optional<engine::ListenerId> successfulLoadListener_;
    bool leaving_ = false;
};

ENGINE_REGISTER_COMPONENT(EndChapterHandler, Page, "EndChapterHandler");
