#pragma once
// The one place every feature reports what the player does. It decides per event whether
// it goes out (the `Active` switch and the debug state), builds and logs the parameter
// set, forwards it to the analytics and attribution services, and keeps a few
// device-local counters in stored settings that drive the one-off attribution events.
//
// Callers reach it through `AnalyticsC::Instance()` and skip the report when it is null.
#include "accounts/AnalyticsLinks.h"
#include "accounts/AnalyticsParams.h"
#include "accounts/AnalyticsServices.h"
#include "accounts/AnalyticsStoreRecords.h"
#include "economy/EShopSection.h"
#include "economy/InAppData.h"
#include "economy/JournalRecords.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ChapterAnalyticsData.h"
#include "foundation/SaveRecords.h"
#include "story/LoadBookException.h"

#include <map>
#include <optional>
#include <string>

enum class EPlayerLeftBookType : int {
    PlayerLeftAppInTheMOC = 0,
    PlayerLeftStoryInTheMOC = 1,
    PlayerChangedStoryInTheMOC = 2,
};

struct PlayerLeftBookInfo {
    std::string StoryID;
    int CurrentChapterN = 0;
    std::string LastPhraseTechID;
    std::string NewBook;
};

class AnalyticsC : public engine::Component {
  public:
    enum class AdType : int { Rewarded = 0, Interstitial = 1 };
    enum class AdPlaycement : int {
        Shop = 0,
        PremiumChioce = 1,
        EndChapter = 2,
        ReSetStory = 3,
        Calendar = 4,
        PremiumChioce4RewardedVidio = 5,
    };
    enum class AdsViewingResult : int { Skipped = 0, Successfully = 1, Unavailable = 2 };

    // Accrual kinds of CurrencyAccrural.
    static constexpr int AccrualEarned = 0;
    static constexpr int AccrualPurchased = 1;

    AnalyticsC() = default;
    ~AnalyticsC() override;

    // The facade callers use; null until Init has run.
    static AnalyticsC* Instance() { return instance; }
    const AnalyticsLinks& links() const { return links_; }

    // Wires the services, settings and neighbours; call before Init. Services left null
    // drop what they would have received.
    void Configure(AnalyticsServices services, AnalyticsSettings settings, AnalyticsLinks links);
    // Registers the instance, turns Active on, starts the attribution services and
    // stamps the session counters. Call once.
    void Init();

    // Separate-book edition, editor run, or the tester debug mode; evaluated on every call.
    bool IsDebugState() const;

    // --- reading and progression ---
    void SendMCSPlayerContinuedBook(const std::string& bookId, int nextChapterN);
    void SendMCSPlayerEnterChapter(const std::string& bookId, int chapterN);
    void SendBookLoadSolverEvent(const LoadBookException& exception);
    void SendTutorialStep(int step);
    void BeginTutorial();
    void FinishTutorial();
    void BreakTutorial();
    void RegisterPremiumChoiceAnalyze(const std::string& _book_uid, const std::string& _book_version,
                                      const std::string& _root_tid,
                                      const std::map<std::string, int>& _currencies, int _cur_chapter);
    bool IsWaitingForFinishPremiumChoice();
    // result: 0 a plain pick, 1 a hearts choice, 2 after a premium purchase.
    void FinishPremiumChoice(int result);
    void StartChapterPassing(ChapterAnalyticsData data);
    void FinishChapterPassing(ChapterAnalyticsData data, bool completed);
    void SetLevelUp();
    void FinishStory(const std::string& bookId);
    void TesterFinishedChapter(const std::string& bookId, int chapterN, int durationSeconds,
                               int chaptersCount);
    void SendLeftBookEvent(EPlayerLeftBookType _type, const UserStats& _stats, const std::string& _new_book);
    static PlayerLeftBookInfo FillLeftBookInfo(const UserStats& stats, const std::string& newBook);
    void SendNegativeVariableEvent(const std::string& bookId, const std::string& bookVersion,
                                   const std::string& variableName, int value,
                                   const std::string& lastPhraseTechId);
    void OpenCard(const std::string& bookId, int chapterN);
    void UpdateAnalyticsSegmentation();
    void SetUserSegmentation(const std::string& property, const std::string& value);
    void RubyCollectionCard(const std::string& bookId, int chapterN, EShopSection section, int price);
    // mode 0: the offer of a rewarded advert, 1: the next episode for one; others send nothing.
    void ForRewarded(const std::string& bookId, int chapterN, int mode);
    void RestartChapter(const std::string& bookId, int chapterN);
    void RestartStory(const std::string& bookId);
    // An event without parameters named by the book id.
    void OpenSelectedStory(const std::string& bookId);
    void AskGenderEvent();
    void SetFirstBookSegmentation(const std::string& value);
    void SendAndroidRateEvent(int mark);
    void SendPrimaryAskRateEvent(int result, int chapterN);
    void SendMeasureNotificationsEvent(bool enabled, bool allowed, const std::string& windowType);
    // Reported nowhere; the calls stay so their callers need no change when they are.
    void CloseStory(const std::string& /*bookId*/) {}
    void QuitApplication() {}
    void JustCount_FinishChapter() {}
    void JustCount_WatchedAd() {}

    // --- economy, adverts and offers ---
    // bookInfo: the open book's id, "_" and the chapter number.
    void VideoAdEvent(AdType type, AdPlaycement placement, AdsViewingResult result,
                      const std::string& bookInfo);
    void SendCheckAdvertismentEvent();
    void SendNoAdvertismentEvent();
    void VideoAdReward(const std::string& key, int amount);
    void SendOpenShopPanelEvent(const OpenShopUserStats& stats);
    // Both set the record's PlayerIdle before reporting it.
    void SendClosedShopEvent(WhatUserDidInTheShop& record);
    void SendClosedVIPEvent(WhatUserDidInTheVipPanel& record);
    void SendReduceWaitingTryEvent(int dayCount);
    void SendBookOfferActivatedEvent(const std::string& bookId, int chapterN, const std::string& lastTechId,
                                     const std::string& offerId, const std::string& systemName);
    void SendBookOfferBoughtEvent(const std::string& bookId, int chapterN, const std::string& offerId,
                                  const std::string& systemName, int secondsSinceActivation);
    void HOM_StartOffer_Showed();
    void HOM_StartOffer_Buyed(const std::string& configName, int offerN, int timeToPurchase, int buyedCount);
    void HOM_SpecialOffer_Showed(const std::string& configName, const std::string& offerId, int profitMode);
    void HOM_SpecialOffer_Buyed(const std::string& configName, const std::string& offerId, double price,
                                double profit, int profitMode, int timeToPurchase, int buyedCount);
    void HOM_NonPayedUser_Purchase(const std::string& configName, int offerN, int timeToPurchase);
    void SendAppMetrica(const std::string& /*storeEvent*/) {}
    // accrualType: AccrualEarned or AccrualPurchased.
    void CurrencyAccrural(int amount, const std::string& currency, int accrualType);
    void InAppPurchase(const std::string& spendPlace, const std::string& purchaseType, int quantity,
                       int price, const std::string& currency);
    void RealPayment(const std::string& transactionId, double price, const std::string& productId,
                     const std::string& currencyCode, const std::string& storeEvent);
    void SendIAPData(const std::string& revenueData);
    void OfferJournal(const ::OfferJournal& entry);
    void AdvertisingPurchasingJournal(const InAppData& pack);
    // spin: the spin button (SpeenX1 0, SpeenX5 1), its currency and value, when given.
    struct SlotSpin {
        int speenButton = 0;
        EShopSection currency = EShopSection::Hearts;
        int value = 0;
    };
    void SlotMachine(const std::optional<SlotSpin>& spin,
                     const std::optional<std::map<EShopSection, int>>& won);
    void SendOverallUserSpent(float sumUsd);

    // --- helpers ---
    static void PrintDictionary(const AnalyticsCounts& map, const std::string& title);
    // Every entry of the first, then those of the second whose keys the first lacks.
    static AnalyticsCounts ToCombineTwoDictionary(const AnalyticsCounts& first, const AnalyticsCounts& second);
    static std::string ValidName(const std::string& name);
    // The value name of a store section ("Hearts", "Tickets", ...).
    static const char* SectionName(EShopSection section);

    // Public state the neighbours read.
    bool isPremiumChoiceActive = false;
    SerializableCustomEventParams ActivePremiumChoiceData;
    bool Active = false;
    bool MCS_WaitForPlayerEnterChapter = false;
    std::string MCS_BookID;
    int MCS_ChapterN = 0;

    static constexpr const char* currencyPremium = "Currency.Premium";
    static constexpr const char* currencyKeys = "Currency.Keys";
    static constexpr const char* currencyRuby = "Currency.Rebel";
    static constexpr const char* levelUp = "LevelUp";

    // Back to no instance (tests that build a new engine).
    static void ResetForTests() { instance = nullptr; }

  private:
    // The save's current earned and spent hearts and tickets.
    ProgressionParams GetProgressionEventParametrs() const;
    void sendCustom(const std::string& name, const SerializableCustomEventParams& params);
    void sendCustom(const std::string& name);
    // Logs the set, then sends it unless in debug state.
    void logAndSendUnlessDebug(const std::string& name, const SerializableCustomEventParams& params);
    void sendNamed(const std::string& name, const AnalyticsTexts& values);
    void sendToken(const std::string& token);
    void StartProgressionEvent(const std::string& id, const ProgressionParams& params);
    void EndProgressionEvent(const std::string& id, const ProgressionParams& params);
    // Stored counter + 1, written back; the new value.
    int incrementCounter(const std::string& key);
    int64_t deviceUnixSeconds() const;

    static inline AnalyticsC* instance = nullptr;
    AnalyticsServices services_;
    AnalyticsSettings settings_;
    AnalyticsLinks links_;
    std::string appId_; // handed to the named-event service at Init
};

ENGINE_REGISTER_COMPONENT(AnalyticsC, engine::Component, "AnalyticsC");
