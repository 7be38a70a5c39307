#pragma once
// The slot machine (unit kind Slots): three reels, a single and a five-fold spin whose
// prices come from the online pay table, and a win panel whose Claim flies currency icons
// to the home counters. A spin is paid in hearts through the currency accounting (spend
// place "SlotMachine"); its result is drawn and its win credited and saved at once, so that
// leaving the page or the game while the reels run or the icons fly loses nothing: the
// reels and the panel only show it. A spin button does nothing while a spin runs. One draw
// in ten is a jackpot of three equal symbols, split between Jokers, Tickets and Hearts by
// the pay table's range ends; without a pay table a spin shows the "unavailable" message.
#include "economy/DiamondsLauncher.h"
#include "economy/SlotController.h"
#include "economy/SlotRecords.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class SlotsManager : public BaseUnit {
  public:
    // The jackpot ranges and spin prices of the last parsed pay table; none before.
    static inline std::optional<::RangeValues> RangeValues;

    std::vector<engine::Ref<SlotController>> slotControllers;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AssetRef stoppedClip{"audio", ""}, runClip{"audio", ""}, jackPotClip{"audio", ""},
        mainClip{"audio", ""};
    engine::Ref<engine::TextElement> valueToSpeenX1Text, valueToSpeenX5Text;
    engine::Ref<engine::Button> speenX1Button, speenX5Button, claimButton;
    engine::Ref<engine::Object> rewardPanelPopUp;
    engine::Ref<engine::Object> ticketsRewardTransform, heartsRewardTransform;
    engine::Ref<engine::TextElement> ticketsRewardValue, heartsRewardValue;
    // The win panel's header: a win, or a spin that won nothing.
    engine::Ref<engine::TextElement> winHeaderText;
    float popUpSpeed = 3;
    engine::Ref<engine::Image> jokerImage;
    engine::AssetRef jackPot{"sprite", ""}, superJackPot{"sprite", ""};
    std::vector<engine::Ref<DiamondsLauncher>> currencyLauncher; // tickets, hearts
    std::vector<engine::AssetRef> currrencySpriteArray;          // ticket icon, heart icon

    std::array<int, 3> slotCombinationRezult{0, 0, 0};
    int countStoppedSlots = 0;
    std::string spendingPlace = "SlotMachine";
    SpeenButton speenButtom = SpeenButton::SpeenX1;
    SlotMachineSpeenData slotMachineSpeenData;
    // The pay table's document id; the setting of the run replaces it when given.
    std::string googleTableID;
    CurrencyChange playerPayoffDictionary;
    int countTicketsFly = 0, countHeartsFly = 0;
    int countFlownnCurrency = 0;
    bool isDebug = false;
    std::array<int, 3> dropdown{0, 0, 0}; // the debug chooser's entries; 0 = none chosen

    Page* SetValues(const std::any& data) override;
    void SubscribeUnsubscribeEvent(bool state);
    void FillDataFromCSV();
    void SetReelButttonsInteractable(bool on);
    void SaveSpeenToAnalytic(SpeenButton button, EShopSection currency, int value);

    // ---- spinning (SlotsManagerSpin.cpp)
    // A spin button's press: a new spin unless one runs.
    void StartSpin(SpeenButton button);
    engine::Routine Speen(SpeenButton button);
    engine::Routine ReelSlots();
    static std::array<int, 3> GenerateSlotCombination();
    static std::array<int, 3> GenerateNoneJackPotArrayNumbers();
    // The jackpot triple of a decider from 1 to 10 against the range ends.
    static std::array<int, 3> GenerateJackPotArrayNumbers(int decider);
    static std::array<int, 3> GenerateArrayUniqueRandomNumbers();
    void ReelTheSlot(int i, int drawnNumber, int cycle);
    bool IsJackPot() const;
    bool IsSuperJackPot() const;
    void GetReward();
    // The first pay-table row whose symbols equal the result; -1 when none does.
    int GetSlotTableDataRewardIndex() const;
    CurrencyChange CreateWinDictionaryForChangeCurrency(int rowIndex) const;
    int GetRewardValue(const SlotReward& reward) const;
    std::optional<std::array<int, 3>> GetCheatData() const;
    void PlayClip(const engine::AssetRef& clip);

    // ---- the win panel and the claim (SlotsManagerClaim.cpp)
    engine::Routine RunWinPopUp();
    // Starts the win panel for the current win (kept, so that a claim can take over).
    void ShowWin();
    void OnClickClaim();
    engine::Routine WinAnimatiomPlay();
    void PlayAnimation(int index, int value, const engine::AssetRef& icon, engine::Object* target,
                       engine::Object* start);
    void OnTicketsFinish();
    void OnHeartsFinish();
    void OnAnimationTicketsFinish();
    void OnAnimationHeartsFinish();

    static void ResetForTests();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("slotControllers", slotControllers);
        v("audioSource", audioSource);
        v("stoppedClip", stoppedClip);
        v("runClip", runClip);
        v("jackPotClip", jackPotClip);
        v("mainClip", mainClip);
        v("valueToSpeenX1Text", valueToSpeenX1Text);
        v("valueToSpeenX5Text", valueToSpeenX5Text);
        v("speenX1Button", speenX1Button);
        v("speenX5Button", speenX5Button);
        v("claimButton", claimButton);
        v("rewardPanelPopUp", rewardPanelPopUp);
        v("winHeaderText", winHeaderText);
        v("ticketsRewardTransform", ticketsRewardTransform);
        v("heartsRewardTransform", heartsRewardTransform);
        v("ticketsRewardValue", ticketsRewardValue);
        v("heartsRewardValue", heartsRewardValue);
        v("popUpSpeed", popUpSpeed);
        v("jokerImage", jokerImage);
        v("jackPot", jackPot);
        v("superJackPot", superJackPot);
        v("currencyLauncher", currencyLauncher);
        v("currrencySpriteArray", currrencySpriteArray);
        v("googleTableID", googleTableID);
        v("isDebug", isDebug);
    }

    void onDisable() override;

  private:
    // Credits the win of the drawn result and reports the spin.
    void CreditWin();
    void OnIconLanded(int& landed, int won, engine::TextElement* value, engine::Object* plate);
    void OnFlightEnded(int& landed, int launcherIndex, engine::TextElement* value, engine::Object* plate);

    std::vector<std::pair<engine::Ref<SlotController>, engine::ListenerId>> reelListeners_;
    std::vector<std::pair<engine::Ref<DiamondsLauncher>, std::array<engine::ListenerId, 2>>>
        launcherListeners_;
    // Flights of the running claim that carry icons, and the win that claim credits.
    int claimFlights_ = 0;
    engine::RoutineHandle winPopUp_;
    CurrencyChange claimWin_;
    bool spinning_ = false; // from a spin button's press until its reels have stopped
};

ENGINE_REGISTER_COMPONENT(SlotsManager, Page, "SlotsManager");
