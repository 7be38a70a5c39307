// The reading session's reaction to each flow object the flow player stops on, the player's
// tap, subchapter changes, and the effects of instruction statements.
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/TextUtil.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/DialogueEmotion.h"
#include "story/ScriptText.h"

using storytext::contains;

// Steers a reading session from the flow player's two callbacks: one hands over the branches
// ahead, the other reports the object stopped on. Stops are handled by type: structural nodes play
// on by themselves, while a shown dialogue fragment waits for Continue, which follows the only
// branch or builds a choice from the branches kept earlier. Statements of an instruction come back
// through the On... methods. Handlers talk through one-shot flags, set at a jump or chapter start
// and spent at a later stop, so setting and clearing order matters. Both callbacks do nothing in
// InvisibleBookMode.
void BookController::OnBranchesUpdated(const std::vector<AJObjRef>& aBranches) {
    if (InvisibleBookMode) return;
    const std::shared_ptr<const FlowTable>& table = FlowPlayer.Table();
    const uint32_t at = FlowPlayer.CurrentPlace();
    // The address is compared, not the contents: only a list that is the table's own can be tied
    // to the table's shared pointer.
    if (at < table->size() && &aBranches == &table->branches(at))
        LastFragmentBranchesInfoForRegeneratingChoice.View(table, aBranches);
    else
        LastFragmentBranchesInfoForRegeneratingChoice.Keep(aBranches);
    // Continue builds a choice only while this is set, and clears it afterwards, so one set of
    // branches is not offered twice.
    BranchesAwaitChoice = true;
    if (services_->IsUnsensored() && screen()) screen()->SetUnsensoredNextButtonActive(true);
}

// Called at each handled stop, so a record that already has an id is left alone. Without book
// metadata, BookID stands in as the story's id.
void BookController::ensureChapterAnalytics(const AJObj& object) {
    SaveLoadData& data = SaveLoad->Data;
    if (data.ChapterAnalytics && !data.ChapterAnalytics->UniqueID.empty()) return;
    data.ChapterAnalytics =
        ChapterAnalyticsData(meta() ? meta()->UniqueID : BookID, "v1", GetCurrentChapterN(),
                             CurrencyVariables().value_or(std::vector<std::string>{}));
    // A chapter start is reported only at the chapter's own FlowFragment, and not for a restart or
    // a chapter already active. A session resumed at a dialogue line gets its record without a
    // report. IsActiveChapter must be set after this test, or nothing would ever be reported.
    if (object.EType == AJType::FlowFragment && !AfterJumpToChapterStart && !data.IsActiveChapter)
        if (auto copy = data.ChapterAnalytics->Copy()) services_->StartChapterPassing(*copy);
    data.IsActiveChapter = true;
}

void BookController::OnFlowPlayerPaused(const AJObjRef& aObject) {
    if (InvisibleBookMode || !aObject) return;
    // Stopping on a new object means the open choice is over. Continue ignores taps while
    // CurrentChoice is set, so it has to be dropped here.
    if (CurrentChoice) {
        if (screen()) screen()->ClearDialogEntries();
        CurrentChoice.reset();
    }
    ensureChapterAnalytics(*aObject);

    switch (aObject->EType) {
    case AJType::FlowFragment:
        FirstSubchapterInChapter = true;
        FirstDFInChapter = true;
        // Set by reactToJump for a restart. ensureChapterAnalytics has already read it above, so
        // it may be cleared now; left set, the next chapter start would load the old snapshot
        // instead of saving its own.
        if (AfterJumpToChapterStart) {
            AfterJumpToChapterStart = false;
            restoreSnapshot(ESnapshotType::LastChapterStart);
            if (screen()) screen()->SkipChangeLocationWaitingWithDelay();
            if (screen()) screen()->ShowNotification(Localiz::G("InBookNotifyChapterReloaded"));
            if (SaveLoad->Data.ChapterAnalytics) SaveLoad->Data.RestartChapter();
        } else {
            // Saved before moveOn, so the snapshot holds the state from before the chapter's first
            // step.
            SaveSnapshot(ESnapshotType::LastChapterStart);
        }
        moveOn();
        return;
    case AJType::Dialogue:
        // The flow stands on the subchapter itself, so the change is unforced and goes on with
        // Play(0) to its contents.
        ChangeSubchapter(aObject, false, FlowPlayer.CurrentPlace());
        UpdateCurrenciesValues();
        return;
    case AJType::DialogueFragment:
        reactToDialogueFragment(aObject);
        return;
    case AJType::Instruction:
        reactToInstruction(*aObject);
        return;
    case AJType::Condition:
        reactToCondition(*aObject);
        return;
    case AJType::Jump:
        reactToJump(*aObject);
        return;
    case AJType::Entity:
    case AJType::Location:
    case AJType::Other:
        moveOn();
        return;
    }
}

void BookController::moveOn() {
    FlowPlayer.Play(0);
    UpdateCurrenciesValues();
}

// Does nothing when no snapshot of this type exists. The copy is loaded because the pointer leads
// into LoadData, which must not change under LoadSnapshot while it reads.
void BookController::restoreSnapshot(ESnapshotType type) {
    if (const StorySnapshot* snapshot = LoadData.GetSnapshot(type)) {
        const StorySnapshot copy = *snapshot;
        LoadSnapshot(copy);
    }
}

// Also called with a condition object while the AI reader works, so the position is not
// necessarily a dialogue line. Without Stats only the snapshot is saved.
void BookController::rememberLastPosition(const AJObj& fragment) {
    if (SaveLoad->Data.Stats) {
        UserStats& stats = *SaveLoad->Data.Stats;
        const std::string& story = meta() ? meta()->UniqueID : BookID;
        if (stats.LastOpenedStoryID != story) stats.LastOpenedStoryID = story; // the same at every line
        stats.LastOpenedChapterN = GetCurrentChapterN();
        engine::text::overwrite(stats.LastPhraseTechId, fragment.Properties.TechnicalName);
    }
    SaveSnapshot(ESnapshotType::LastDialogPhrase);
}

const std::string& BookController::lookUpSpeakerName(const AJObj& object) const {
    return BundlesC->GetBookLocalizString(FlowPlayer.GetSpeakerDisplayName(object.Properties.Speaker));
}

const AJMetaCharacterData* BookController::lookUpSpeakerCharacter(const AJObj& object) const {
    return BundlesC->GetCHMetaDataByAID(object.Properties.Speaker);
}

const AJMetaCharacterData* BookController::speakerCharacterOf(const AJObj& object, uint32_t place) const {
    const FlowTable& table = *FlowPlayer.Table();
    return table.texts().SpeakerCharacter(*BundlesC, table, place, object, BundlesC->MetaVersion(),
                                          [&] { return lookUpSpeakerCharacter(object); });
}

// Settles the subchapter first, then saves the position, and only then decides whether the line is
// shown. It does not call moveOn after showing a line: the flow rests there until Continue.
void BookController::reactToDialogueFragment(const AJObjRef& fragment) {
    const AJObjProps& props = fragment->Properties;
    DFCountFromChapterStart += 1;
    const uint32_t place = placeOf(fragment);
    const FlowTable& table = *FlowPlayer.Table();
    const uint32_t parent = place < table.size() ? table.links(place).parent : FlowTable::NotInTable;
    // With no subchapter known yet, the fragment's parent is adopted quietly: no divider is shown
    // and no attachments are applied, and the check below then passes.
    if (CurrentSubchapterID.empty()) setSubchapter(props.Parent, parent);
    if (!inCurrentSubchapter(*fragment, parent)) {
        // The change is forced, so its action replays this same fragment, which by then lies in
        // the current subchapter. Returning here leaves saving and showing to that replay.
        ChangeSubchapter(parent < table.size() ? table.at(parent) : FlowPlayer.GetObjectByID(props.Parent), true,
                         parent);
        return;
    }
    rememberLastPosition(*fragment);
    // Only the first fragment that gets past the subchapter check saves the chapter snapshot; the
    // FlowFragment stop arms the flag again.
    if (FirstDFInChapter) {
        SaveChapterSnapshot();
        engine::log::info("!!! saved chapter snapshot");
        FirstDFInChapter = false;
    }

    const bool reader = aiWorking();
    if (reader && AIReader::instance->HasDFBeenShown(fragment, FlowPlayer.Table(), place)) {
        if (engine::log::wanted(engine::log::Level::Info)) { // a line per fragment passed again
            logLine_.assign("skip ").append(props.Id);
            engine::log::info(logLine_);
        }
        // Goes through Continue rather than Play(0), so a skipped line with several branches still
        // leads to its choice.
        Continue();
        return;
    }
    // Looked up only for a line that is shown: the reader passes most lines again and again.
    const FlowTable& shownIn = *FlowPlayer.Table();
    BookTextsByPlace::Line line = shownIn.texts().LineOf(*BundlesC, shownIn, place, *fragment);
    const BookObjectTexts& texts = line.texts();
    if (!reader) {
        // The step number is what remains of the stage directions once the letter and semicolon
        // are removed: "t12;" gives "12" and sends step 12. Text that does not parse as a number
        // sends nothing.
        const std::string& stage = *texts.StageDirections;
        const std::string& tutorial = SaveLoad->Data.IsTutorialActive;
        if (!tutorial.empty() && contains(stage, "t"))
            if (auto step = engine::number::parseInt(storytext::removeChars(stage, "t;")))
                services_->SendTutorialStep(*step);
    }

    const std::string& speakerName =
        line.speakerName([&]() -> const std::string& { return lookUpSpeakerName(*fragment); });
    // The atlas name is the meta character's; asked for without one, it throws.
    const AJMetaCharacterData* character =
        line.speakerCharacter(BundlesC->MetaVersion(), [&] { return lookUpSpeakerCharacter(*fragment); });
    const bool hero = character ? character->BaseNameInAtlas == "Main"
                                : BundlesC->GetChAtlasNameByAID(props.Speaker) == "Main";
    // The character drawn as "Main" is the player's, so the line carries the chosen name instead
    // of the one in the book.
    const std::string& name = hero ? PlayerName : speakerName;

    // The book's own text unless a placeholder is replaced in a copy.
    const std::string* text = texts.Text;
    // Declared outside the loop because text may point into it until the line is shown. The longer
    // placeholders go first: with the name Ann, "%pname%" becomes "Ann", while replacing "pname"
    // first would leave "%Ann%".
    std::string replaced;
    if (texts.MayNamePlayer)
        for (const char* placeholder : {"%pname%", "% pname%", "pname", "Pname"})
            if (contains(*text, placeholder)) {
                replaced = storytext::replaceAll(*text, placeholder, PlayerName);
                text = &replaced;
            }

    // Static, so a speaker without metadata still gives the screen a valid reference.
    static const AJMetaCharacterData noCharacter;
    if (screen())
        screen()->ShowDialogueFragment(name, character ? *character : noCharacter,
                                       EmotionFromColor(props.Color), *text, false);
    UpdateCurrenciesValues();
}

// RunInstruction calls back into this object for the statements' effects. After the end of the
// book or an opened wardrobe the flow must stay put, as a window or a choice has taken over.
void BookController::reactToInstruction(const AJObj& instruction) {
    const FlowTable& table = *FlowPlayer.Table();
    const ScriptStatements statements = table.statements().Of(table, FlowPlayer.CurrentPlace(), instruction);
    switch (RunInstruction(FlowPlayer, statements, *this)) {
    case EInstructionOutcome::EndOfBook:
    case EInstructionOutcome::OpenedWardrobe:
        return;
    case EInstructionOutcome::Finished:
        break;
    }
    // Saved after the statements have run, so the position snapshot includes the variables they
    // changed, and before the flow leaves the instruction.
    SaveSnapshot(ESnapshotType::LastDialogPhrase);
    moveOn();
}

// While the AI reader works, the condition is handed to it and no branch is played here. Otherwise
// the expression decides: branch 0 when true, branch 1 when false.
void BookController::reactToCondition(const AJObj& condition) {
    if (aiWorking()) {
        rememberLastPosition(condition);
        AIReader::instance->ChoiceHasBeenShownHandler(false, condition.Properties.Id, LastPointSnapshotOrEmpty(), 2);
    } else {
        const std::string_view expression = condition.Properties.Expression;
        const bool result = CheckConditionExpression(expression, FlowPlayer.GetBookVariables());
        const std::string karma = meta() ? meta()->KarmaCurrency : std::string();
        // Both sides are lowered so that case does not matter. The length test also rules out the
        // empty name used without metadata, which would be found in any expression. The notice is
        // set before Play, in time for the next fragment.
        if (karma.size() > 4 &&
            contains(storytext::toLowerAscii(expression), storytext::toLowerAscii(karma)) && screen())
            screen()->SetNextDFragKarmaNotice();
        FlowPlayer.Play(result ? 0 : 1);
    }
    UpdateCurrenciesValues();
}

// Only marks what kind of jump this is; the flags are acted on when the flow reaches the target.
// With the AI reader working, a restart or a jump to an instruction goes to its handler and the
// flow does not move.
void BookController::reactToJump(const AJObj& jump) {
    const AJObjRef target = FlowPlayer.JumpTarget(jump);
    if (NextJumpIsReloadChapter) {
        // Cleared in both cases: the restart is spent on this jump.
        NextJumpIsReloadChapter = false;
        if (aiWorking()) {
            AIReader::instance->EndChapterOrFinishJumpHandler();
            return;
        }
        // Spent at the next FlowFragment stop, which then restores the chapter's start snapshot
        // instead of saving a new one.
        AfterJumpToChapterStart = true;
    } else if (target->EType == AJType::Instruction) {
        if (aiWorking()) {
            AIReader::instance->EndChapterOrFinishJumpHandler();
            return;
        }
        // Tells OnCheckpoint that it was reached by a jump: it then loads the last checkpoint. The
        // same statement reached by reading on saves one.
        if (contains(target->Properties.Expression, "Checkpoint;")) AfterJumpToCheckpoint = true;
    }
    moveOn();
}

void BookController::Continue() {
    // An open choice has to be answered, not tapped past.
    if (CurrentChoice || !WasOpenedInThisSession) return;
    if (services_->IsUnsensored() && !aiWorking()) {
        services_->PlaySound(ReadingSound::B_PhraseClick);
        const bool finalized = screen() && screen()->CheckFinalizationBuildingDialogFrag();
        // In this mode a tap is used up if it only completes the text still being built, or if
        // multyClick remains from an accepted tap. Clearing the flag lets the following tap
        // through.
        if (finalized || multyClick) {
            multyClick = false;
            services_->PlaySound(ReadingSound::B_PhraseClick);
            return;
        }
    }
    multyClick = true;
    services_->PlaySound(ReadingSound::B_PhraseClick);
    // One branch needs no choice and is simply played; two or more are offered to the reader.
    if (BranchesAwaitChoice && LastFragmentBranchesInfoForRegeneratingChoice.size() > 1) {
        engine::log::info("!!! build _choice");
        GenerateChoice(false);
        BranchesAwaitChoice = false;
    } else {
        FlowPlayer.Play(0);
    }
}

// CurrentSubchapterID is the truth, and the table with the place is a shortcut to it. If the table
// does not hold this id at that place, the shortcut is dropped and inCurrentSubchapter searches
// for the id again.
void BookController::setSubchapter(std::string_view id, uint32_t place) {
    CurrentSubchapterID = id;
    const std::shared_ptr<const FlowTable>& table = FlowPlayer.Table();
    if (table->holds(place, id)) {
        subchapterTable_ = table;
        subchapterAt_ = place;
    } else {
        subchapterTable_.reset();
    }
}

bool BookController::inCurrentSubchapter(const AJObj& fragment, uint32_t parent) {
    const std::shared_ptr<const FlowTable>& table = FlowPlayer.Table();
    // A parent outside the table has no place to compare, so the ids themselves are compared.
    if (parent >= table->size()) return CurrentSubchapterID == fragment.Properties.Parent;
    // Ids are unique in a table, so the same place is the same id. Tables are told apart by
    // owner: the weak pointer keeps its table's block, so no later table can take it over.
    if (subchapterTable_.owner_before(table) || table.owner_before(subchapterTable_)) {
        // The table has changed since the place was found: the id is searched for once, and later
        // fragments of this table compare only two numbers.
        subchapterTable_ = table;
        subchapterAt_ = table->find(CurrentSubchapterID);
    }
    return parent == subchapterAt_;
}

void BookController::ChangeSubchapter(const AJObjRef& _subc_obj, bool _forced, uint32_t place) {
    CurrentOverridedMainID.clear();
    setSubchapter(_subc_obj->Properties.Id, place);
    // The work is packed up because the divider may run it after this method has returned; hence
    // the lambda holds its own AJObjRef instead of the reference parameter.
    auto action = [this, subchapter = _subc_obj, _forced] {
        for (const std::string_view attachment : subchapter->Properties.Attachments) {
            const AJType kind = FlowPlayer.GetETypeByID(attachment);
            if (kind == AJType::Entity) {
                // With several entities attached, the last one wins.
                CurrentOverridedMainID = BundlesC->GetChAtlasNameByAID(attachment);
                engine::log::info("!!!FIND CurrentOverridedMainID " + CurrentOverridedMainID);
            } else if (kind == AJType::Location) {
                const std::string location(attachment);
                ChangeLocationSprite(location);
                ChangeLocationIdle(location);
            }
        }
        // A forced change began at a fragment inside the subchapter, which must be met again; an
        // unforced one began at the subchapter object and steps into it.
        if (_forced)
            FlowPlayer.ReplayCurrentObj();
        else
            FlowPlayer.Play(0);
    };
    // A chapter's first subchapter gets no divider, nor does a session without a screen or with
    // the AI reader working; the action then runs directly.
    if (!aiWorking() && !FirstSubchapterInChapter && screen()) {
        screen()->ShowSubchapterDivider(action);
        return;
    }
    // Cleared before the action, since that moves the flow on and may lead to the next subchapter,
    // which needs its divider.
    FirstSubchapterInChapter = false;
    action();
}

bool BookController::CheckArticyCondition(const std::string& _var_name, int _value,
                                          EChoiceEntryCompareType _ctype) const {
    return ::CheckArticyCondition(FlowPlayer.GetBookVariables(), _var_name, _value, _ctype);
}

// --- effects of instruction statements

void BookController::OnCheckpoint() {
    // The flag is cleared as it is used, so a later checkpoint reached by reading saves again.
    if (AfterJumpToCheckpoint) {
        AfterJumpToCheckpoint = false;
        restoreSnapshot(ESnapshotType::LastCheckpoint);
        if (screen()) screen()->SkipChangeLocationWaitingWithDelay();
        if (screen()) screen()->ShowNotification(Localiz::G("InBookNotifyCheckpointLoaded"));
    } else {
        SaveSnapshot(ESnapshotType::LastCheckpoint);
        if (screen()) screen()->ShowNotification(Localiz::G("InBookNotifyCheckpointSaved"));
    }
}

void BookController::OnEndOfBook() {
    if (screen()) screen()->ShowEndChapterWindow(true, false);
}

void BookController::OnOpenWardrobe() {
    // The choice is built at once, without waiting for a tap, so the flag is set before
    // GenerateChoice. The branches are then marked as used, or the next Continue could build the
    // choice again.
    NextChoiceIsWardrobe = true;
    GenerateChoice(false);
    BranchesAwaitChoice = false;
}

InstructionPricing BookController::GetInstructionPricing() const {
    InstructionPricing pricing;
    pricing.Rule = CataloguePricing();
    pricing.isUniqueCard = currentChoiceEntryWithPrice && currentChoiceEntryWithPrice->isUniqueCard;
    // A price of -1 does not count as a wardrobe purchase; a price of 0 or 30 does.
    pricing.isWardrobe = AcceptedWardrobe && AcceptedWardrobe->PriceInPremium != -1;
    return pricing;
}

// True means the instruction is finished with here, either dropped or already applied, and false
// leaves it to the caller. Each skip flag drops a single matching instruction and is then cleared.
bool BookController::SkipInstruction(const AInstruction& instruction) {
    const std::string& name = instruction.Variable;
    if (SkipNextPremiumInstruction && contains(name, "Currency.Premium")) {
        SkipNextPremiumInstruction = false;
        return true;
    }
    if (SkipNextTicketsInstruction && contains(name, "Currency.Keys")) {
        SkipNextTicketsInstruction = false;
        return true;
    }
    // Tickets and rubies are player balances: a story change of them goes into the balances
    // at once, so that a later balance sync (a hearts spend in the same instruction, a
    // snapshot restore) does not undo it.
    if (name == "Currency.Keys" || name == "Currency.Ruby") {
        const int before = FlowPlayer.GetVariableValueByName(name);
        AInstruction applied = instruction;
        if (!FlowPlayer.ApplyInstruction(applied)) return false;
        const int after = FlowPlayer.GetVariableValueByName(name);
        if (name == "Currency.Keys") {
            // A refused change leaves the balance as it was; the story's tickets follow it back.
            if (after != before && !services_->UseCurrencies(EShopSection::Tickets, after - before))
                SyncCurrenciesValues();
        } else {
            // Rubies are stored as the new total, not as a difference.
            SaveLoad->Ruby = after;
            SaveLoad->Save(false);
        }
        // Also true after a refused ticket change, so the caller does not apply the instruction a
        // second time.
        return true;
    }
    return false;
}

void BookController::OnCurrencyChanged(const std::string& variable, int delta) {
    int position = -1;
    if (const auto& names = CurrencyVariables()) {
        auto it = std::find(names->begin(), names->end(), variable);
        if (it != names->end()) position = static_cast<int>(it - names->begin());
    }
    // The block is numbered from the third currency name: index 3 gives 1, index 0 gives -2, and a
    // variable not in the list gives -3.
    if (screen()) screen()->ShowIncreaseResourcesBlock(position - 2, delta);
}

void BookController::OnCard(const std::string& variable) {
    const int chapterN = GetCurrentChapterN();
    // For chapter 2 and a variable Rose, the pictures are Chapter2/Resources/Rose.png and
    // Rose_preview.png under the book's folder.
    const std::string folder =
        "Assets/Bundles/" + BookID + "/Chapter" + std::to_string(chapterN) + "/Resources/";
    SpritePtr picture = BundlesC->GetChapterPicture(chapterN, folder + variable + ".png");
    SpritePtr preview = BundlesC->GetChapterPicture(chapterN, folder + variable + "_preview.png");
    services_->SetStateCard(variable, true);
    services_->ShowCardPopUp(variable, picture, preview);
    services_->OpenCard(BookID, chapterN);
    services_->SetStatistics(BookID, 0, 0, 0, 1);
}

void BookController::OnLocation(int locationId) {
    const AJMetaLocationData* location = BundlesC->GetLocationMetaDataByID(locationId);
    // An unknown number is logged and the current location stays. A known one is turned into its
    // AID, the kind of id ChangeSubchapter passes on from attachments.
    if (!location) {
        engine::log::error("no location with number " + std::to_string(locationId));
        return;
    }
    const std::string aid = location->AID;
    ChangeLocationSprite(aid);
    ChangeLocationIdle(aid);
}
