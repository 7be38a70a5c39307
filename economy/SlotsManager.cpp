/*
 * Binds the slot machine page to its reels, flight launchers and buttons, and serves its price
 * labels and sounds. SetValues asks for the pay table and binds the listeners; onDisable unbinds
 * them, so a disabled page gets no more calls from its reels. Stopped reels lead to GetReward, the
 * launchers to the claim's landing counters, and the buttons to StartSpin and OnClickClaim. The
 * prices come from the static RangeValues, which all instances share.
 */
#include "economy/SlotsManager.h"

#include "economy/CSVLoader.h"
#include "economy/DiamondsLauncher.h"
#include "economy/RewardsLinks.h"
#include "economy/SlotController.h"

Page* SlotsManager::SetValues(const std::any&) {
    if (CSVLoader* loader = object().getComponent<CSVLoader>())
        loader->DownloadTable(RewardsLinks::googleTableID.empty() ? googleTableID
                                                                  : RewardsLinks::googleTableID);
    spinning_ = false;
    SubscribeUnsubscribeEvent(true);
    if (engine::Object* panel = rewardPanelPopUp.get()) panel->setActive(false);
    if (engine::Button* claim = claimButton.get()) claim->setInteractable(false); // on with the win
    return this;
}

void SlotsManager::onDisable() {
    BaseUnit::onDisable();
    SubscribeUnsubscribeEvent(false);
    spinning_ = false; // its routines have stopped
}

void SlotsManager::SubscribeUnsubscribeEvent(bool state) {
    // Old listeners go first whichever state is asked for, so binding twice still leaves one call
    // per event. A reel or launcher that no longer exists is skipped.
    for (auto& [reel, id] : reelListeners_)
        if (SlotController* r = reel.get()) r->OnSlotStoppedEvent.remove(id);
    reelListeners_.clear();
    for (auto& [launcher, ids] : launcherListeners_)
        if (DiamondsLauncher* l = launcher.get()) {
            l->OnAnimationFinish.remove(ids[0]);
            l->OnDiamondFinish.remove(ids[1]);
        }
    launcherListeners_.clear();
    // Unlike the removals above, this also clears listeners that other code put on the three
    // buttons.
    for (const engine::Ref<engine::Button>& button : {speenX1Button, speenX5Button, claimButton})
        if (engine::Button* b = button.get()) b->onClick().removeAll();
    if (!state) return;

    for (const engine::Ref<SlotController>& reel : slotControllers)
        if (SlotController* r = reel.get())
            reelListeners_.emplace_back(reel, r->OnSlotStoppedEvent.add([this] { GetReward(); }));
    // The position in currencyLauncher picks the currency: 0 is tickets, 1 is hearts, and further
    // entries stay unbound. The two ids are stored in the order in which the removal above reads
    // them: flight end, then icon landing.
    for (size_t i = 0; i < currencyLauncher.size() && i < 2; ++i) {
        DiamondsLauncher* l = currencyLauncher[i].get();
        if (!l) continue;
        const bool tickets = i == 0;
        launcherListeners_.push_back(
            {currencyLauncher[i],
             {l->OnAnimationFinish.add(
                  [this, tickets] { tickets ? OnAnimationTicketsFinish() : OnAnimationHeartsFinish(); }),
              l->OnDiamondFinish.add([this, tickets] { tickets ? OnTicketsFinish() : OnHeartsFinish(); })}});
    }
    if (engine::Button* b = speenX1Button.get())
        b->onClick().add(*this, [this] { StartSpin(SpeenButton::SpeenX1); });
    if (engine::Button* b = speenX5Button.get())
        b->onClick().add(*this, [this] { StartSpin(SpeenButton::SpeenX5); });
    if (engine::Button* b = claimButton.get()) b->onClick().add(*this, [this] { OnClickClaim(); });
}

void SlotsManager::FillDataFromCSV() {
    // Before a table has been parsed the labels keep the text they have.
    if (!RangeValues) return;
    if (engine::TextElement* t = valueToSpeenX1Text.get())
        t->setText(std::to_string(RangeValues->speenPriceX1.value));
    if (engine::TextElement* t = valueToSpeenX5Text.get())
        t->setText(std::to_string(RangeValues->speenPriceX5.value));
}

void SlotsManager::SetReelButttonsInteractable(bool on) {
    if (engine::Button* b = speenX1Button.get()) b->setInteractable(on);
    if (engine::Button* b = speenX5Button.get()) b->setInteractable(on);
}

void SlotsManager::SaveSpeenToAnalytic(SpeenButton button, EShopSection currency, int value) {
    slotMachineSpeenData = SlotMachineSpeenData{button, currency, value};
}

void SlotsManager::PlayClip(const engine::AssetRef& clip) {
    engine::AudioSource* source = audioSource.get();
    // An empty clip returns before the source is touched, so whatever it is playing goes on.
    if (!source || clip.empty()) return;
    source->setClipRef(clip);
    source->play();
}

void SlotsManager::ResetForTests() {
    // Both tables are static and outlive a page, so without this one test would hand its prices to
    // the next.
    RangeValues.reset();
    CSVLoader::SlotTableDataList.clear();
}
