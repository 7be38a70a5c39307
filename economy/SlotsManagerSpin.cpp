// The slot machine's spin: the price check and charge, the draw and its win credited at
// once, the reel start and the result lookup in the pay table.
#include "accounts/AnalyticsC.h"
#include "economy/CSVLoader.h"
#include "economy/RewardsRandom.h"
#include "economy/SlotController.h"
#include "economy/SlotsManager.h"
#include "economy/StoreHandler.h"
#include "foundation/InfoConfig.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/UnitLinks.h"

// Runs one spin from the tap to the shown win. StartSpin sets spinning_ and starts Speen, which
// charges the price, draws the symbols, looks up their pay-table row and credits the win before
// the reels move. ReelSlots then only plays out the result held in slotCombinationRezult.
// GetReward counts the stopped reels and, after the last one, clears spinning_ and shows the win.
// Each early way out of Speen must clear spinning_ too, or StartSpin ignores later taps.
void SlotsManager::StartSpin(SpeenButton button) {
    // A second tap before the buttons switch off must not spin the same reels again.
    if (spinning_) return;
    spinning_ = true;
    startRoutine(Speen(button));
}

engine::Routine SlotsManager::Speen(SpeenButton button) {
    engine::Button* pressed = (button == SpeenButton::SpeenX1 ? speenX1Button : speenX5Button).get();
    engine::Ref<engine::Object> face = pressed ? pressed->object().child(0) : nullptr;
    // The face is held by a Ref and fetched again after the wait, because the button may be
    // destroyed during that second.
    if (engine::Object* f = face.get()) f->setActive(false);
    co_await engine::waitSeconds(1);
    if (engine::Object* f = face.get()) f->setActive(true);

    if (!RangeValues) {
        spinning_ = false;
        OwnDebug::LogError("SlotsManager: no pay table");
        if (InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp(UnitLinks::PopUpParent()))
            popUp->SetValues(InfoConfig(Localiz::G("SlotsUnavailableText")));
        co_return;
    }
    const SpeenPrice price =
        button == SpeenButton::SpeenX1 ? RangeValues->speenPriceX1 : RangeValues->speenPriceX5;
    SaveLoadSystem* save = SLS::Instance();
    if (!save || save->Hearts < price.value) {
        spinning_ = false;
        StoreHandler::CreateStorePopUp(EShopSection::Hearts, PurchaseSourceEnum::Slots);
        co_return;
    }
    // The accounting refuses a spend below 0 (a price in another currency than hearts):
    // then nothing spins.
    if (!save->UseCurrencies({{price.shopSection, -price.value}}, spendingPlace, false)) {
        spinning_ = false;
        StoreHandler::CreateStorePopUp(price.shopSection, PurchaseSourceEnum::Slots);
        co_return;
    }
    // Set before the win is worked out, because GetRewardValue reads speenButtom to pick the X1 or
    // X5 amount.
    speenButtom = button;
    SaveSpeenToAnalytic(speenButtom, price.shopSection, -price.value);
    // The order matters: the row lookup compares against slotCombinationRezult, and the win is
    // built from the row it finds.
    slotCombinationRezult = GenerateSlotCombination();
    playerPayoffDictionary = CreateWinDictionaryForChangeCurrency(GetSlotTableDataRewardIndex());
    // Credited before the reels start, so the payout does not hang on their animation reaching its
    // end.
    CreditWin();
    startRoutine(ReelSlots());
    SetReelButttonsInteractable(false);
}

// A spin that won nothing passes through here too: its two zero entries go to the accounting and
// to the analytics.
void SlotsManager::CreditWin() {
    if (SaveLoadSystem* save = SLS::Instance())
        save->UseCurrencies(playerPayoffDictionary, spendingPlace, false);
    if (AnalyticsC* analytics = AnalyticsC::Instance())
        analytics->SlotMachine(
            AnalyticsC::SlotSpin{static_cast<int>(slotMachineSpeenData.speenButton),
                                 slotMachineSpeenData.currency, slotMachineSpeenData.value},
            std::map<EShopSection, int>(playerPayoffDictionary.begin(), playerPayoffDictionary.end()));
}

engine::Routine SlotsManager::ReelSlots() {
    countStoppedSlots = 0;
    const std::array<int, 3> cycles = GenerateArrayUniqueRandomNumbers();
    OwnDebug::Log("###_cycleArr = " + std::to_string(cycles[0]) + " ," + std::to_string(cycles[1]) + ", " +
                  std::to_string(cycles[2]));
    co_await engine::nextFrame();
    for (int i = 0; i < static_cast<int>(slotControllers.size()) && i < 3; ++i)
        ReelTheSlot(i, slotCombinationRezult[static_cast<size_t>(i)], cycles[static_cast<size_t>(i)]);
}

std::array<int, 3> SlotsManager::GenerateSlotCombination() {
    // The upper bound is exclusive, so decider is 1 to 100: 1 to 10 give a triple and 11 to 100 a
    // mixed result.
    const int decider = RewardsRandom::Range(1, 101);
    RewardsRandom::Range(1, 101); // drawn with the decider, never read
    return decider > 10 ? GenerateNoneJackPotArrayNumbers() : GenerateJackPotArrayNumbers(decider);
}

// Draws all three symbols again until they are not all equal: {1, 1, 1} is thrown away, while {1,
// 1, 2} stays. Of the 27 combinations 24 can come out.
std::array<int, 3> SlotsManager::GenerateNoneJackPotArrayNumbers() {
    std::array<int, 3> out{};
    do {
        for (int& symbol : out)
            symbol = RewardsRandom::Range(0, 3);
    } while (out[0] == out[1] && out[1] == out[2]);
    return out;
}

// Only the upper end of each range is read, so the ends must rise in the order tested. With ends
// of 2, 5 and 10, for example, a decider of 2 gives three 0s, 3 gives three 2s and 6 gives three
// 1s.
std::array<int, 3> SlotsManager::GenerateJackPotArrayNumbers(int decider) {
    const ::RangeValues ranges = RangeValues.value_or(::RangeValues{});
    if (decider <= ranges.jokerWinsRange[1]) return {0, 0, 0};
    if (decider <= ranges.ticketsWinsRange[1]) return {2, 2, 2};
    if (decider <= ranges.heartsWinsRange[1]) return {1, 1, 1};
    // Ranges that end before 10 leave the draw without a triple: three Hearts, as the last range.
    OwnDebug::LogError("SlotsManager: jackpot draw " + std::to_string(decider) + " is in no range");
    return {1, 1, 1};
}

std::array<int, 3> SlotsManager::GenerateArrayUniqueRandomNumbers() {
    const ::RangeValues ranges = RangeValues.value_or(::RangeValues{});
    const int from = ranges.rotationCyclesRange[0], to = ranges.rotationCyclesRange[1];
    std::array<int, 3> out{};
    // Without this exit the loop below would never end. From 5 to 8 the counts are 5, 6 and 7 in
    // some order; from 5 to 7 only two values exist, so each reel gets 5.
    if (to - from < 3) return {from, from, from}; // too narrow for three different counts
    do {
        for (int& c : out)
            c = RewardsRandom::Range(from, to);
    } while (out[0] == out[1] || out[1] == out[2] || out[0] == out[2]);
    return out;
}

void SlotsManager::ReelTheSlot(int i, int drawnNumber, int cycle) {
    SlotController* reel = slotControllers[static_cast<size_t>(i)].get();
    if (!reel) return;
    reel->index = i;
    reel->startRoutine(reel->ToReel(drawnNumber, cycle));
}

bool SlotsManager::IsJackPot() const {
    return slotCombinationRezult[0] == slotCombinationRezult[1] &&
           slotCombinationRezult[1] == slotCombinationRezult[2];
}

bool SlotsManager::IsSuperJackPot() const {
    return IsJackPot() && slotCombinationRezult[0] == 0;
}

void SlotsManager::GetReward() {
    countStoppedSlots += 1;
    // Earlier stops only raise the count; the last one picks the sound, lets StartSpin work again
    // and shows the win that was credited before.
    if (countStoppedSlots != static_cast<int>(slotControllers.size())) return;
    PlayClip(IsJackPot() ? jackPotClip : mainClip);
    countStoppedSlots = 0;
    spinning_ = false;
    ShowWin();
}

int SlotsManager::GetSlotTableDataRewardIndex() const {
    const std::vector<SlotTableData>& rows = CSVLoader::SlotTableDataList;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows with no reward or fewer than three symbols are passed over, which also keeps
        // combination[k] in bounds.
        if (rows[i].rewards.empty() || rows[i].combination.size() < 3) continue;
        bool same = true;
        for (size_t k = 0; k < 3; ++k)
            same = same && static_cast<int>(rows[i].combination[k]) == slotCombinationRezult[k];
        if (same) return static_cast<int>(i);
    }
    return -1;
}

int SlotsManager::GetRewardValue(const SlotReward& reward) const {
    return speenButtom == SpeenButton::SpeenX1 ? reward.rewardValueX1 : reward.rewardValueX5;
}

CurrencyChange SlotsManager::CreateWinDictionaryForChangeCurrency(int rowIndex) const {
    // Both currencies are present from the start, so a result without a row still yields a
    // complete change of 0 and 0.
    CurrencyChange win{{EShopSection::Hearts, 0}, {EShopSection::Tickets, 0}};
    if (rowIndex < 0 || rowIndex >= static_cast<int>(CSVLoader::SlotTableDataList.size())) {
        OwnDebug::LogError("SlotsManager: the pay table has no row for the result");
        return win;
    }
    for (const SlotReward& reward : CSVLoader::SlotTableDataList[static_cast<size_t>(rowIndex)].rewards) {
        if (reward.slotItem == SlotSymbol::Heart) win[EShopSection::Hearts] = GetRewardValue(reward);
        if (reward.slotItem == SlotSymbol::Ticket) win[EShopSection::Tickets] = GetRewardValue(reward);
    }
    return win;
}

std::optional<std::array<int, 3>> SlotsManager::GetCheatData() const {
    // A dropdown value is the symbol plus 1, and 0 stands for no choice: 1, 3, 2 give {0, 2, 1},
    // while a single 0 gives nullopt.
    if (!isDebug || dropdown[0] == 0 || dropdown[1] == 0 || dropdown[2] == 0) return std::nullopt;
    return std::array<int, 3>{dropdown[0] - 1, dropdown[1] - 1, dropdown[2] - 1};
}
