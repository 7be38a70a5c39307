// Choices of the reading session: building a choice or a wardrobe from the branches, the
// timed choice, taking an entry against its condition or price, remembering paid premium
// choices, the price multipliers and the rebuild after a purchase.
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/ScriptText.h"
#include "story/ServerManager.h"

#include <algorithm>

using storytext::contains;

// Turns the successors of the current flow object into a choice or a wardrobe, and the player's
// pick back into moves of the flow player. GenerateChoice builds CurrentChoice; for a wardrobe,
// buildWardrobe converts it into BuildedWardrobe and drops it. A pick is checked against its
// condition, price and earlier payment before the flow moves. A branch's position ties it all
// together: it is the entry's id, the wardrobe item's number, the argument of Play and the number
// in the paid record, so the lists must keep the same order.
const std::string& BookController::speakerNameOf(const AJObj& object, uint32_t place) const {
    const FlowTable& table = *FlowPlayer.Table();
    return table.texts().SpeakerName(*BundlesC, table, place, object,
                                     [&]() -> const std::string& { return lookUpSpeakerName(object); });
}

uint32_t BookController::placeOf(const AJObjRef& object) const {
    if (FlowPlayer.CurrentObj() == object) return FlowPlayer.CurrentPlace();
    const std::vector<AJObjRef>& branches = FlowPlayer.CurrentObjBranches();
    for (size_t i = 0; i < branches.size(); ++i)
        if (branches[i] == object) return FlowPlayer.CurrentBranchPlace(i);
    return FlowTable::NotInTable;
}

// The view points into the current object's text, so callers use it up or copy it before the flow
// moves on.
std::string_view BookController::currentTechId() const {
    return FlowPlayer.CurrentObj() ? std::string_view(FlowPlayer.CurrentObj()->Properties.TechnicalName)
                                   : std::string_view();
}

// Read afresh on every call, so a catalogue that arrives later prices the next choice built. A
// catalogue without books counts as not loaded.
PremiumPriceRule BookController::CataloguePricing() {
    const ServerStoriesJSONData& catalogue = ServerManager::JsonData;
    PremiumPriceRule rule;
    rule.CatalogueLoaded = !catalogue.Books.empty();
    rule.PremiumChoicesCostMultiplier = catalogue.PremiumChoicesCostMultiplier;
    rule.UniqueCardCoefficient = catalogue.UniqueCardCoefficient;
    rule.WardrobeChoiceCostMultiplier = catalogue.WardrobeChoiceCostMultiplier;
    return rule;
}

float BookController::GetPremiumChoiceMuplitplier(bool isCard, bool isWardrobe) {
    return CataloguePricing().GetPremiumChoiceMuplitplier(isCard, isWardrobe);
}

int BookController::MupltiplyPremiumChoice(int _count, bool isCard, bool isWardrobe) {
    return CataloguePricing().MupltiplyPremiumChoice(_count, isCard, isWardrobe);
}

bool BookController::CheckChoiceCondition(const std::string& _var_name, int _value,
                                          EChoiceEntryCompareType _ctype) const {
    // The leading :: selects the free function. Without it the name would find this
    // three-parameter member and the call would not compile.
    return ::CheckChoiceCondition(FlowPlayer.GetBookVariables(), _var_name, _value, _ctype);
}

// A regeneration uses the kept successors regardless of BranchesAwaitChoice, while a first build
// needs that flag. With no branches it logs and leaves CurrentChoice as it was.
void BookController::GenerateChoice(bool _regenerate) {
    static const std::vector<AJObjRef> none;
    // Viewed, not copied: nothing changes the list before the choice is built from it. A
    // wardrobe's list is a copy of its own, shortened.
    const std::vector<AJObjRef>* branchesIn =
        _regenerate || BranchesAwaitChoice ? &LastFragmentBranchesInfoForRegeneratingChoice.List() : &none;
    if (branchesIn->empty()) {
        engine::log::error("GenerateChoice without branches at " + std::string(currentTechId()));
        return;
    }
    std::vector<AJObjRef> wardrobeBranches;
    if (NextChoiceIsWardrobe) {
        wardrobeBranches = dropDuplicateWardrobeBranches(*branchesIn);
        // Regenerated choices keep the shorter list; a first build's list is spent at once.
        if (_regenerate) LastFragmentBranchesInfoForRegeneratingChoice.Keep(wardrobeBranches);
        branchesIn = &wardrobeBranches;
    }
    const std::vector<AJObjRef>& branches = *branchesIn;

    // The first successor stands for the whole choice: its speaker's name and character are used
    // for every entry.
    const AJObj& first = *branches.front();
    const uint32_t firstPlace = placeOf(branches.front());
    std::string speakerName = speakerNameOf(first, firstPlace);
    const AJMetaCharacterData* character = speakerCharacterOf(first, firstPlace);
    const FlowTable& table = *FlowPlayer.Table();
    // The player's own list, taken for this build (a build started from inside it takes an
    // empty one).
    std::vector<DialogChoice::Option> options = std::move(choiceOptions_);
    options.clear();
    options.reserve(branches.size());
    for (const AJObjRef& branch : branches) {
        const uint32_t place = branch == branches.front() ? firstPlace : placeOf(branch);
        options.push_back(table.texts().OptionOf(*BundlesC, table, place, *branch));
    }
    const ChoiceBuildContext context{FlowPlayer.GetBookVariables(), CataloguePricing(), NextChoiceIsWardrobe};
    static const AJMetaCharacterData noCharacter;
    CurrentChoice =
        std::make_shared<DialogChoice>(std::string(currentTechId()), options, PlayerName,
                                       std::move(speakerName), character ? *character : noCharacter, context);
    options.clear(); // the scripts are the table's to keep
    choiceOptions_ = std::move(options);

    if (NextChoiceIsWardrobe) {
        if (!aiWorking()) {
            buildWardrobe(branches);
            return;
        }
        if (AIReader::instance->ReadsThroughScreen()) {
            // On the screen, the reader picks each item of the window in turn.
            const std::string rootId = CurrentChoice->RootTechID;
            const int count = static_cast<int>(branches.size());
            // This clears CurrentChoice, so the root id is copied beforehand for the reader's call
            // below.
            buildWardrobe(branches);
            AIReader::instance->ChoiceHasBeenShownHandler(true, rootId, LastPointSnapshotOrEmpty(), count);
            return;
        }
        // The automatic reader tries every item, as it tries every entry of a choice.
        NextChoiceIsWardrobe = false;
        AIReader::instance->ChoiceHasBeenShownHandler(true, CurrentChoice->RootTechID,
                                                      LastPointSnapshotOrEmpty(),
                                                      static_cast<int>(CurrentChoice->Entries.size()));
        return;
    }
    if (screen()) screen()->BuildDialogEntries(*CurrentChoice);
    // The automatic reader gets no countdown. The choice is tested again because the screen has
    // run since it was built.
    if (!aiWorking() && CurrentChoice && CurrentChoice->Type == EDialogChoiceType::WithTimer)
        RandomChoiceTimer = 10.01f;
}

// Keeps the first branch of each localized menu text, in order: texts A, B, A, C leave A, B, C.
std::vector<AJObjRef> BookController::dropDuplicateWardrobeBranches(std::vector<AJObjRef> branches) {
    std::vector<AJObjRef> kept;
    std::vector<std::string> texts;
    const std::string_view root = currentTechId();
    for (size_t i = 0; i < branches.size(); ++i) {
        const std::string text = branches[i]->Properties.MenuTextLocalize(*BundlesC);
        auto twin = std::find(texts.begin(), texts.end(), text);
        if (twin == texts.end()) {
            // Both lists grow together, so a position in texts is also the position of that branch
            // in kept.
            kept.push_back(branches[i]);
            texts.push_back(text);
            continue;
        }
        // A paid record of the dropped branch moves onto the one that stays.
        const int k = static_cast<int>(twin - texts.begin());
        for (SavedPremiumChoiceData& saved : SaveLoad->Data.PremiumChoicesData) {
            if (saved.BookID != BookID || saved.RootID != root) continue;
            if (saved.Choice == static_cast<int>(i)) saved.Choice = k;
            break;
        }
    }
    // The player must hold the same shortened list, because an item's number goes straight to
    // Play. With A, B, C kept out of A, B, A, C, item 2 has to lead to C, not to the second A.
    FlowPlayer.SetCurrentObjBranches(kept);
    return kept;
}

// Item i describes branch i. An entry without a price leaves PriceInPremium at its default.
void BookController::buildWardrobe(const std::vector<AJObjRef>& branches) {
    std::vector<WardrobeEntry> wardrobe;
    const std::string_view root = currentTechId();
    for (size_t i = 0; i < branches.size(); ++i) {
        WardrobeEntry item;
        if (auto* priced = CurrentChoice->EntryAs<ChoiceEntryWithPrice>(i))
            item.PriceInPremium = priced->PriceValue;
        const std::string text = branches[i]->Properties.MenuTextLocalize(*BundlesC);
        // Tested before the slash, so a text such as "Current/3" gives -1 and not 3.
        if (contains(text, "Current")) {
            item.ClothID = -1;
        } else if (size_t slash = text.find('/'); slash != std::string::npos) {
            // The id is the second part between slashes: "Dress/ 12 /Blue" leaves " 12 /Blue",
            // then " 12 ", then 12. Without a second slash the rest of the text is taken, and a
            // part that is no number gives 0.
            std::string second = text.substr(slash + 1);
            second = second.substr(0, second.find('/'));
            item.ClothID = engine::number::parseInt(storytext::trim(second)).value_or(0);
        } else {
            item.ClothID = -1;
        }
        item.WasPaid = CheckPremiumChoiceIsSaved(root, static_cast<int>(i));
        wardrobe.push_back(item);
    }
    BuildedWardrobe = wardrobe;
    // Dropped only after the prices were read from it. While the wardrobe is up,
    // ChooseChoiceEntryHandler therefore refuses picks and ReloadChoiceIfItsActive rebuilds
    // nothing.
    CurrentChoice.reset();
    if (screen()) screen()->BuildWardrobe(wardrobe);
}

// Conditions use the CompareResult stored in the entry and are not compared anew. A priced entry
// counts as free when its DiffType is Plus or it was paid for earlier.
bool BookController::isFreeToTake(size_t index) const {
    const ChoiceEntry& entry = *CurrentChoice->Entries.at(index);
    switch (entry.Type) {
    case EChoiceEntryType::Normal:
        return true;
    case EChoiceEntryType::WithCondition:
        return static_cast<const ChoiceEntryWithCondition&>(entry).CompareResult;
    case EChoiceEntryType::WithMultiCondition:
        return static_cast<const ChoiceEntryWithMultiCondition&>(entry).CompareResult;
    case EChoiceEntryType::WithPrice:
        return static_cast<const ChoiceEntryWithPrice&>(entry).DiffType == EChoiceEntryPriceType::Plus ||
               CheckPremiumChoiceIsSaved(currentTechId(), static_cast<int>(index));
    }
    return false;
}

void BookController::pickTimedChoiceEntry() {
    // The clock picks only among entries that cost nothing to take; a price or an unmet
    // condition is the player's decision.
    std::vector<int> free;
    for (size_t i = 0; i < CurrentChoice->Entries.size(); ++i)
        if (isFreeToTake(i)) free.push_back(static_cast<int>(i));
    // Must come before the draw, since size() - 1 would wrap around on an empty list. Zeroing the
    // timer ends the countdown and leaves the decision to the player.
    if (free.empty()) {
        engine::log::info("timed choice without a free entry stays on screen");
        RandomChoiceTimer = 0;
        return;
    }
    // Draws a position in the free list, not an entry id: with entries 0 and 2 free, it draws 0 or
    // 1 and takes entry 0 or 2 with equal chance.
    std::uniform_int_distribution<size_t> pick(0, free.size() - 1);
    ChooseChoiceEntryHandler(free[pick(random_)], false);
}

// Works in a fixed order: check the entry, refuse or record the payment, then move the flow.
// Nothing is deducted here. After a refusal the choice stays as it is, and chosenEntry already
// holds the refused id.
void BookController::ChooseChoiceEntryHandler(int id, bool fromPremiumPurchase, int /*countRepeat*/) {
    if (!CurrentChoice || id < 0 || static_cast<size_t>(id) >= CurrentChoice->Entries.size()) {
        engine::log::error("ChooseChoiceEntryHandler without entry " + std::to_string(id));
        return;
    }
    // Holding the choice keeps the entry reference below valid even if CurrentChoice is replaced
    // or cleared by something called from here.
    const std::shared_ptr<DialogChoice> choice = CurrentChoice;
    const std::shared_ptr<ChoiceEntry>& entry = choice->Entries[static_cast<size_t>(id)];
    chosenEntry = id;
    // Set again only for a priced entry, so the price of an earlier pick cannot linger in this
    // process-wide value.
    currentChoiceEntryWithPrice.reset();
    auto priced = std::dynamic_pointer_cast<ChoiceEntryWithPrice>(entry);
    const bool hearts =
        entry->Type == EChoiceEntryType::WithPrice && priced && priced->currency == EShopSection::Hearts;
    const std::string_view root = currentTechId();
    const bool paid = CheckPremiumChoiceIsSaved(root, id);

    bool allowed = true;
    switch (entry->Type) {
    case EChoiceEntryType::WithMultiCondition:
        allowed = static_cast<const ChoiceEntryWithMultiCondition&>(*entry).CompareResult;
        break;
    case EChoiceEntryType::WithCondition:
        allowed = static_cast<const ChoiceEntryWithCondition&>(*entry).CompareResult;
        break;
    case EChoiceEntryType::WithPrice:
        if (priced) {
            // The player's hearts may have changed since the choice was built, so the balance is
            // worked out again. An entry already paid for skips this check.
            if (hearts && !paid) {
                priced->RecountOddsResources(FlowPlayer.GetBookVariables(), SaveLoad->Hearts);
                allowed = priced->EnoughResources;
            }
            currentChoiceEntryWithPrice = priced;
            // A marked reward button replaces the result of the hearts check. The reduced price is
            // cut to a whole number: a factor of 0.5 on a price of 15 gives 7.5, so 7 is enough.
            if (services_->IsRewardButtonMarked())
                allowed =
                    FlowPlayer.GetVariableValueByName("Currency.Premium") >=
                    static_cast<int>(GetCostRewardButtonChoise() * static_cast<float>(priced->PriceValue));
        }
        break;
    case EChoiceEntryType::Normal:
        break;
    }

    // The automatic reader, a completed purchase and tester builds pass even when the entry is not
    // allowed.
    if (!allowed && !aiWorking() && !fromPremiumPurchase && !services_->BuildForTesters()) {
        services_->PlaySound(ReadingSound::M_DefaultClick);
        if (hearts && priced->oddsResourcesValue < 0)
            services_->CreateStorePopUp(EShopSection::Hearts, ReadingPurchaseSource::OnPremiumChoice);
        return;
    }

    // Has to be settled before Play, which reaches the following objects synchronously. A repeated
    // pick sets the skip flag instead of adding a second record.
    if (hearts) {
        services_->PlaySound(ReadingSound::B_DialogChoiceClickPremium);
        if (paid)
            SkipNextPremiumInstruction = true;
        else
            AddPremiumChoiceToSaved(root, id);
    } else {
        services_->PlaySound(choice->Type != EDialogChoiceType::Normal
                                 ? ReadingSound::B_DialogChoiceClickRegularTimer
                                 : ReadingSound::B_DialogChoiceClickRegular);
    }
    // Reports 2 after a purchase, even for a hearts entry, 1 for a hearts entry taken directly and
    // 0 for the rest.
    if (services_->HasAnalytics() && services_->IsWaitingForFinishPremiumChoice())
        services_->FinishPremiumChoice(fromPremiumPurchase ? 2 : (hearts ? 1 : 0));

    // The first move enters the chosen branch, the second leaves it by its first successor. With
    // the automatic reader only the first is made here.
    FlowPlayer.Play(id);
    if (!aiWorking()) FlowPlayer.Play(0);
    FlowPlayer.WhenSettled([this] { RandomChoiceTimer = 0; });
}

void BookController::WardrobeAcceptHandler(int choiseNumber) {
    if (!BuildedWardrobe || choiseNumber < 0 || static_cast<size_t>(choiseNumber) >= BuildedWardrobe->size())
        return;
    const WardrobeEntry item = (*BuildedWardrobe)[static_cast<size_t>(choiseNumber)];
    AcceptedWardrobe = item;
    // A price of -1 means the item has none and closes the wardrobe at once. Otherwise an earlier
    // payment is looked for first, so an owned item needs no funds and gets no second record; the
    // automatic reader passes without funds too.
    if (item.PriceInPremium != -1) {
        const std::string_view root = currentTechId();
        if (CheckPremiumChoiceIsSaved(root, choiseNumber)) {
            SkipNextPremiumInstruction = true;
        } else if (CheckChoiceCondition("premium", item.PriceInPremium,
                                        EChoiceEntryCompareType::MoreOrEqual) ||
                   aiWorking()) {
            AddPremiumChoiceToSaved(root, choiseNumber);
        } else {
            // The wardrobe stays open behind the store, and chosenEntry remembers the item the
            // player wanted.
            chosenEntry = choiseNumber;
            services_->CreateStorePopUp(EShopSection::Hearts, ReadingPurchaseSource::OnWardrobeChoce);
            return;
        }
    }
    CloseWardrobe(choiseNumber);
}

// The wardrobe is cleared before the moves, so IsWardrobeActive is already false for callbacks
// that run inside Play. Both moves are made here for the automatic reader as well.
void BookController::CloseWardrobe(int choiseNumber) {
    BuildedWardrobe.reset();
    if (screen()) screen()->WardrobeClose();
    FlowPlayer.Play(choiseNumber);
    FlowPlayer.Play(0);
    // The moves above price the wardrobe's premium statement with the accepted item.
    FlowPlayer.WhenSettled([this] {
        NextChoiceIsWardrobe = false;
        AcceptedWardrobe.reset();
    });
}

// No move of the flow follows, so the accepted item and the flag can be cleared at once instead of
// waiting for the player to settle.
void BookController::DropWardrobe() {
    if (!BuildedWardrobe) return;
    BuildedWardrobe.reset();
    AcceptedWardrobe.reset();
    NextChoiceIsWardrobe = false;
    if (screen()) screen()->WardrobeClose();
}

// The old entries leave the screen before the rebuild puts up new ones. The rebuild prices them
// from the current variables and catalogue.
void BookController::ReloadChoiceIfItsActive() {
    if (!WasOpenedInThisSession) return;
    engine::log::info("ReloadChoiceIfItsActive");
    if (!CurrentChoice) return;
    if (screen()) screen()->ClearDialogEntries();
    GenerateChoice(true);
}

void BookController::ResaveSnapshotAfterPurchase() {
    if (!WasOpenedInThisSession) return;
    engine::log::info("ResaveSnapshotAfterPurchase");
    SaveSnapshot(ESnapshotType::LastDialogPhrase);
}

// Appends without looking for an equal record; the callers here check CheckPremiumChoiceIsSaved
// first. The record is only added in memory, and writing the save is left to others.
void BookController::AddPremiumChoiceToSaved(std::string_view rootID, int choiceNumber) {
    auto& saved = SaveLoad->Data.PremiumChoicesData;
    saved.emplace_back(BookID, std::string(rootID), choiceNumber);
    engine::log::info("AddPremiumChoiceToSaved " + std::to_string(saved.size()));
}

// Book, root object and choice number must all match. The number is a branch position, so a record
// means the same entry only while the branches keep their order.
bool BookController::CheckPremiumChoiceIsSaved(std::string_view rootID, int choiceNumber) const {
    for (const SavedPremiumChoiceData& saved : SaveLoad->Data.PremiumChoicesData)
        if (saved.BookID == BookID && saved.RootID == rootID && saved.Choice == choiceNumber) return true;
    return false;
}
