// The reading session's state: start-up, opening and closing a book, snapshots, the
// currency counters and the small queries other parts ask of it.
#include "story/BookController.h"

#include "engine/base/Log.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/SaveLoadSystem.h"
#include "story/AIReader.h"
#include "story/ServerManager.h"

#include <algorithm>
#include <cmath>

// Keeps LoadData as the session's working copy of a book's save record: OpenBook reads it, the
// snapshot and setter methods change it, and WriteBackLoadData or SetBookData puts it back.
// Configure comes first, then Init, then OpenBook, which restores the last snapshot or starts the
// intro and hands over to the flow player. The story variables live in that player, and its
// version numbers let snapshots and currency counters skip work when nothing has changed. The
// per-frame update runs the timed choice and the chapter's clock. Sound names are given as text,
// empty for a value outside the enum.
const char* ReadingSoundName(ReadingSound sound) {
    switch (sound) {
    case ReadingSound::M_DefaultClick:
        return "M_DefaultClick";
    case ReadingSound::B_PhraseClick:
        return "B_PhraseClick";
    case ReadingSound::B_DialogChoiceClickRegular:
        return "B_DialogChoiceClickRegular";
    case ReadingSound::B_DialogChoiceClickRegularTimer:
        return "B_DialogChoiceClickRegularTimer";
    case ReadingSound::B_DialogChoiceClickPremium:
        return "B_DialogChoiceClickPremium";
    }
    return "";
}

bool BookController::aiWorking() {
    return AIReader::IsWorking();
}

float BookController::frameTime() const {
    return static_cast<float>(engine().time().deltaTime());
}

void BookController::Configure(BookControllerLinks links) {
    SaveLoad = links.SaveLoad;
    BundlesC = links.BundlesC;
    SetServices(links.Services);
    loadSolver_ = links.LoadSolver;
}

void BookController::Init() {
    // A save given to Configure wins; the global instance is only the fallback.
    if (!SaveLoad) SaveLoad = SaveLoadSystem::Instance;
    UIC.DC = this;
    // Passes on the pointers Configure stored, with the one services object filling two of the
    // player's places.
    FlowPlayer.SetServices({BundlesC, services_, services_, loadSolver_});
    auto& ambience = object().addComponent<engine::AudioSource>();
    auto& music = object().addComponent<engine::AudioSource>();
    for (engine::AudioSource* source : {&ambience, &music}) {
        source->setVolume(1);
        source->setLoop(true);
    }
    LocationIdleAudioS = &ambience;
    MusicAudioS = &music;
}

void BookController::OpenBook(const std::string& bookId, bool _continue) {
    if (!_continue) FlowPlayer.ClearCurrentObj();
    enum class Mode { Rebuild, Reopen, Resume };
    // Compared before BookID is overwritten below. _continue counts only for the book already
    // held: with book A held, asking to continue B is still a rebuild. Reopen reads the record
    // again but reuses the screen, while Resume keeps both the record and the flow as they are.
    Mode mode =
        BookID.empty() || BookID != bookId ? Mode::Rebuild : (_continue ? Mode::Resume : Mode::Reopen);
    BookID = bookId;

    // Leaves before the recent list, the save record and the flow player's Init are touched: the
    // book is only shown, with both volumes at 0.
    if (InvisibleBookMode) {
        HideMusicVolumeMultiplier = 0;
        HideSoundVolumeMultiplier = 0;
        if (mode == Mode::Reopen && screen())
            screen()->Show();
        else
            UIC.BuildUI(BookID);
        return;
    }

    CurrentChapterHasBeenFinished = false;
    SaveLoadData& data = SaveLoad->Data;
    SaveLoad->AddThisBookToRecent(bookId);
    // A change of story is reported only when the last chapter was left half read; the mark is
    // used up here whichever book is opened.
    if (WasOpenedInThisSession && WasClosedInTheChapterMiddleLastTime) {
        if (data.Stats && data.Stats->LastOpenedStoryID != bookId)
            services_->SendPlayerChangedStoryInTheMOC(*data.Stats, bookId);
        WasClosedInTheChapterMiddleLastTime = false;
    }
    // IsTutorialActive holds a book's id, so opening a different book ends the tutorial.
    if (!data.IsTutorialActive.empty() && data.IsTutorialActive != BookID) services_->BreakTutorial();

    WasOpenedInThisSession = true;
    IsOpeningRightNow = true;
    services_->ClearRewardButtonMark();
    const SettingsData settings = data.Settings.value_or(SettingsData{});
    UpdateSoundStatesFromSettings(settings.SoundIsEnable, settings.MusicIsEnable);

    if (mode == Mode::Resume) {
        ContinueSoundsAndMusic();
        if (screen()) screen()->Show();
    } else {
        // Replaces whatever LoadData held, so changes not yet written back are lost here, and
        // changes made to the save from outside, such as a new-chapter mark, are picked up.
        LoadData = SaveLoad->GetBookData(bookId);
        SetCurrencyVariables(BundlesC->GetBookCurrenciesVars());
        FlowPlayer.Init(
            bookId, this, [this](const AJObjRef& object) { OnFlowPlayerPaused(object); },
            [this](const std::vector<AJObjRef>& branches) { OnBranchesUpdated(branches); },
            SaveLoad->GetSafeCurrencies());

        // A chapter record still active for another book is ended here; otherwise update() would
        // add this book's reading time to it.
        if (data.IsActiveChapter && data.ChapterAnalytics &&
            data.ChapterAnalytics->UniqueID != meta()->UniqueID) {
            services_->FinishChapterPassing(*data.ChapterAnalytics, false);
            data.IsActiveChapter = false;
            data.ChapterAnalytics.reset();
        }

        if (mode == Mode::Reopen) {
            if (screen()) screen()->Show();
            DFCountFromChapterStart = 0;
            if (services_->HasAnalytics() && services_->MCS_WaitForPlayerEnterChapter())
                services_->SendMCSPlayerEnterChapter(BookID, GetCurrentChapterN());
        } else {
            UIC.BuildUI(BookID);
        }

        // The position goes back to its start values first. With a snapshot LoadSnapshot fills it
        // again; without one the book begins at index 0.
        CurrentChapterIndex = 0;
        CurrentMusic = EMusicType::Silence;
        CurrentOverridedMainID.clear();
        setSubchapter({});
        // This is a copy, so lowering its chapter index below leaves the snapshot in LoadData as
        // it was.
        std::optional<StorySnapshot> snapshot = GetLastPointSnapshot();
        if (snapshot && services_->SeparateVersionWithoutTicketsMode()) snapshot->CurrentChapterIndex -= 1;
        // The mark works once: it is read, cleared and written back at once, so that the next
        // opening goes to the saved position instead of starting the chapter over.
        const bool newChapter = LoadData.NeedToInitializeNewChapter;
        LoadData.NeedToInitializeNewChapter = false;
        WriteBackLoadData();

        const bool unsensored = services_->IsUnsensored();
        if (snapshot) {
            FlowPlayer.LoadChapterObjects();
            // State first, object last: the variables, location and music are restored before
            // FlowPlayer.Load enters an object that may depend on them.
            LoadSnapshot(*snapshot);
            PlayerName = LoadData.PlayerName;
            if (screen())
                screen()->SetCustmizationChoices(LoadData.PlayerHairChoice, LoadData.PlayerClothesChoice,
                                                 LoadData.PlayerRaceChoice, LoadData.PlayerGenderChoice);
            if (AIReader::instance) AIReader::instance->StartReading();
            // A new chapter starts at its entry point, not at the saved object. The index never
            // goes back: saved index 2 with next chapter 3 gives 3, and saved index 3 with next
            // chapter 3 stays 3.
            if (newChapter) {
                // The launch loaded the chapter after the finished one, whichever chapter the
                // saved position is in.
                if (std::optional<int> next = LoadData.NextChapterToStart())
                    CurrentChapterIndex = std::max(CurrentChapterIndex, *next);
                FirstSubchapterInChapter = true;
                FirstDFInChapter = true;
                FlowPlayer.Load(BundlesC->GetChapterEntryPoint(CurrentChapterIndex));
            } else {
                FlowPlayer.Load(snapshot->EntryObjectID);
            }
            isIntroModeFinished = true;
            if (unsensored && screen()) screen()->SetUnsensoredHideNextPanelActive(true);
        } else {
            // Without a saved position no object is loaded into the flow yet: the intro asks its
            // questions first, and the isIntroModeFinished flag tells a caller such as
            // AutoReadBook that it is still pending.
            isIntroModeFinished = false;
            if (unsensored && screen()) screen()->SetUnsensoredHideNextPanelActive(false);
            FlowPlayer.LoadChapterObjects();
            if (screen()) {
                screen()->InitIntroMode();
                screen()->ShowChooseYourLook(ChooseLookModeE::Gender);
            }
        }
        // Comes after LoadSnapshot, or the counters would show the values from before the
        // variables were restored.
        UpdateCurrenciesValues();
        if (screen())
            screen()->SetCustmizationChoices(LoadData.PlayerHairChoice, LoadData.PlayerClothesChoice,
                                             LoadData.PlayerRaceChoice, LoadData.PlayerGenderChoice);
    }

    if (services_->SeparateVersionWithoutTicketsMode()) EndCurrentChapter();
    if (object().activeInHierarchy()) startRoutine(checkIntroModeRoutine());

    // Entry 0 is the chapter now open. An empty list gets its two entries first, so that there is
    // an entry 0 to write to.
    if (LoadData.StartedAndFinishedChapters.empty()) LoadData.StartedAndFinishedChapters = {0, 0};
    LoadData.StartedAndFinishedChapters[0] = GetCurrentChapterN();
    LoadData.readingProgress = ReadingProgress::Pause;
    WriteBackLoadData();
}

void BookController::CloseBook(bool _forced) {
    // A forced close counts as leaving in the middle only for a paid chapter; the next OpenBook
    // uses the mark up.
    if (_forced && LoadData.WasCurrentChapterPaid) WasClosedInTheChapterMiddleLastTime = true;
    // Lowering this flag also stops the choice timer and the chapter's clock in update(). BookID,
    // LoadData and the flow player are left alone, which is what lets OpenBook resume the same
    // book.
    IsOpeningRightNow = false;
    if (engine::Object* button = restartButton.get()) button->setActive(false);
    if (screen()) screen()->Hide();
    PauseSoundsAndMusic();
}

void BookController::OnFlowContentError(const std::string& message) {
    engine::log::error("book " + BookID + " chapter " + std::to_string(GetCurrentChapterN()) +
                       ": content error: " + message);
    // Not forced, so a stop caused by the content is not marked as the player leaving in the
    // middle of the chapter.
    CloseBook(false);
}

void BookController::WriteBackLoadData() {
    // An empty ID means that no book's record is held; going on would append a nameless entry to
    // the save.
    if (!SaveLoad || LoadData.ID.empty()) return;
    if (BookLoadData* stored = SaveLoad->FindBookData(LoadData.ID))
        *stored = LoadData;
    else
        SaveLoad->Data.Books.push_back(LoadData);
}

// Returns a chapter number from 1, while stored indexes count from 0. It can also change the save:
// with saved index 4 the chapter is 5, but if only 4 are available the result is 4 and the stored
// index is pulled back to 3.
int BookController::GetActualChapterN(const std::string& bookId) {
    BookLoadData* record = SaveLoad->FindBookData(bookId);
    StorySnapshot* snapshot = record ? record->GetSnapshot(ESnapshotType::LastDialogPhrase) : nullptr;
    // This count stands when the catalogue does not list the book.
    int available = 12;
    if (const AvailableBookInfo* book = ServerManager::GetAvailableBookInfo(bookId))
        available = book->Profile.GetAvailableChaptersCount(SaveLoad->Data.VIPSubscriptionState);
    if (!snapshot) return 1;
    int chapter = snapshot->CurrentChapterIndex + 1;
    // A finished chapter's last line may be the saved position (the copy taken when the
    // chapter closed): the chapter after it is the one to open.
    if (std::optional<int> next = record->NextChapterToStart()) chapter = std::max(chapter, *next + 1);
    if (chapter <= available) return chapter;
    snapshot->CurrentChapterIndex = available - 1;
    // The working copy gets the same correction, or its next write-back would put the old index
    // into the save again.
    if (bookId == LoadData.ID) LoadData.SetSnapshot(ESnapshotType::LastDialogPhrase, *snapshot);
    return available;
}

std::string BookController::CurrentBookNameAndChapter() const {
    return BookID + "_" + std::to_string(GetCurrentChapterN());
}

std::optional<StorySnapshot> BookController::GetLastPointSnapshot() const {
    const StorySnapshot* snapshot = LoadData.GetSnapshot(ESnapshotType::LastDialogPhrase);
    if (!snapshot) return std::nullopt;
    return *snapshot;
}

// Spares the copy that GetLastPointSnapshot makes. The reference points into LoadData or to one
// shared empty snapshot, so it must not be kept across a change of LoadData's snapshots.
const StorySnapshot& BookController::LastPointSnapshotOrEmpty() const {
    static const StorySnapshot empty;
    const StorySnapshot* snapshot = LoadData.GetSnapshot(ESnapshotType::LastDialogPhrase);
    return snapshot ? *snapshot : empty;
}

std::string BookController::GetMainPersonID() const {
    return CurrentOverridedMainID.empty() ? std::string("Main") : CurrentOverridedMainID;
}

void BookController::SavePlayerName(const std::string& name) {
    PlayerName = name;
    LoadData.PlayerName = name;
    WriteBackLoadData();
}

void BookController::SaveCustomizationChoicee(int hair, int clothes, int race, int gender) {
    LoadData.PlayerHairChoice = hair;
    LoadData.PlayerClothesChoice = clothes;
    LoadData.PlayerRaceChoice = race;
    LoadData.PlayerGenderChoice = gender;
    WriteBackLoadData();
}

bool BookController::IsDifferentGenderActive() const {
    return meta() && meta()->MainHeroHasDifferentGenders;
}

bool BookController::IsChooseRacesActive() const {
    return meta() && !meta()->RacesList.empty();
}

std::vector<std::string> BookController::GetRacesList() const {
    // The list opens with an empty entry, so the book's own races are counted from 1.
    std::vector<std::string> races{""};
    if (IsChooseRacesActive()) races.insert(races.end(), meta()->RacesList.begin(), meta()->RacesList.end());
    // Swaps the book's first two races when the second is "Black": "", X, Black, Y becomes "",
    // Black, X, Y. The size check guarantees that begin() + 3 is within the list.
    if (races.size() > 2 && races[2] == "Black")
        std::rotate(races.begin() + 1, races.begin() + 2, races.begin() + 3);
    return races;
}

std::string BookController::GetIntroLocation() {
    return BundlesC->GetIntroLocation();
}

std::string BookController::GetEntryPoint() const {
    return BundlesC->GetChapterEntryPoint(0);
}

bool BookController::GetLockEscapeHandlerState() const {
    return screen() && screen()->LockEscapeHandlerState();
}

void BookController::SetCurrencyVariables(std::optional<std::vector<std::string>> names) {
    currencyVariables_ = std::move(names);
    // The cached texts and entries belong to the old list; kept, they would go on being shown for
    // as long as the variables' version stayed the same.
    currencyTexts_ = {};
}

void BookController::UpdateCurrenciesValues() {
    // No list at all leaves the counters untouched, which differs from an empty list: that one
    // still sends an empty set of texts.
    if (!currencyVariables_) return;
    // Asked for after nearly every object: the texts are made again only when a variable
    // has changed or the list of currencies was set since.
    const uint64_t version = FlowPlayer.VariablesVersion();
    // Version 0 is never taken as a match, so with it the texts are made again at each call.
    if (version == 0 || version != currencyTexts_.version) {
        // The table's entries of the shown currencies (null: none), found again only when
        // the list or the table's names change: entries stay where they are until then.
        const uint64_t names = FlowPlayer.VariableNamesVersion();
        if (names == 0 || names != currencyTexts_.namesVersion) {
            currencyTexts_.namesVersion = names;
            currencyTexts_.entries.clear();
            const StoryVariables& variables = FlowPlayer.GetBookVariables();
            for (const std::string& name : *currencyVariables_) {
                // These two balances get no text here; GetPremCurrencyValue reads them by name.
                if (name == "Currency.Keys" || name == "Currency.Premium") continue;
                auto it = variables.find(name);
                // A name missing from the table keeps its slot as null and is shown as 0, so the
                // texts stay in the order of the list: Currency.Keys, A with value 5 and an absent
                // B give "5" and "0".
                currencyTexts_.entries.push_back(it == variables.end() ? nullptr : &it->second);
            }
        }
        currencyTexts_.values.clear();
        for (const int* value : currencyTexts_.entries)
            currencyTexts_.values.push_back(std::to_string(value ? *value : 0));
        currencyTexts_.version = version;
    }
    UIC.SetCurrenciesValue(currencyTexts_.values);
    if (screen()) screen()->UpdateKarmaState();
}

void BookController::SyncCurrenciesValues() {
    // Before the first opening there is no running book to receive the balances; OpenBook hands
    // them over itself through FlowPlayer.Init.
    if (!WasOpenedInThisSession || !SaveLoad) return;
    FlowPlayer.SetPremiumVars(SaveLoad->GetSafeCurrencies());
    UpdateCurrenciesValues();
}

std::map<std::string, int> BookController::GetCurrenciesSnapshot() const {
    std::map<std::string, int> values;
    if (!BundlesC) return values;
    for (const std::string& name : BundlesC->GetBookCurrenciesVars())
        values[name] = FlowPlayer.GetVariableValueByName(name);
    return values;
}

int BookController::GetPremCurrencyValue(bool _diamond) const {
    return FlowPlayer.GetVariableValueByName(_diamond ? "Currency.Premium" : "Currency.Keys");
}

std::string BookController::GetCurrentChapterVersion() const {
    return LoadData.GetChapterVersion(GetCurrentChapterN());
}

std::optional<KarmaIndicator> BookController::GetKarmaIndicator() const {
    return screen() ? screen()->GetKarmaIndicator() : std::nullopt;
}

float BookController::GetCostRewardButtonChoise() const {
    return ServerManager::JsonData.CostRewardButtonChoise;
}

namespace {

// Snapshots are taken at every fragment and keep the same variables: values are written over
// the ones in place, and only a different set of names rebuilds the table. `sameNames`: the
// two are known to hold the same names.
void assignVariables(std::map<std::string, int>& to, const StoryVariables& from, bool sameNames) {
    // Pairs the entries by position without comparing names, which is right only if the caller's
    // promise holds. The size check keeps both iterators within their tables.
    if (sameNames && to.size() == from.size()) {
        auto target = to.begin();
        for (auto source = from.begin(); source != from.end(); ++target, ++source)
            target->second = source->second;
        return;
    }
    // Without the promise the names are compared on the way. A mismatch part way leaves the target
    // half updated, and the full assignment at the end then replaces it all.
    if (to.size() == from.size()) {
        auto target = to.begin();
        auto source = from.begin();
        for (; source != from.end() && target->first == source->first; ++target, ++source)
            target->second = source->second;
        if (source == from.end()) return;
    }
    to = from;
}

} // namespace

// The target may hold an earlier state, since SaveSnapshot reuses the stored entry; absent values
// are therefore cleared, not skipped.
void BookController::fillStorySnapshot(StorySnapshot& snapshot, ESnapshotType type) const {
    snapshot.Type = type;
    snapshot.CurrentChapterIndex = CurrentChapterIndex;
    snapshot.CurrentSubchapterID.clear();
    // Taken at every line: the main hero and the location seldom differ from the last one.
    if (snapshot.CurrentOverridedMainID != CurrentOverridedMainID)
        snapshot.CurrentOverridedMainID = CurrentOverridedMainID;
    if (snapshot.CurrentLocationAID != CurrentLocationAID) snapshot.CurrentLocationAID = CurrentLocationAID;
    snapshot.CurrentMusic = CurrentMusic;
    if (const AJObjRef& current = FlowPlayer.CurrentObj())
        engine::text::overwrite(snapshot.EntryObjectID, current->Properties.Id);
    else
        snapshot.EntryObjectID.clear();
    // UINT32_MAX stands for no place when the player has no current object.
    snapshot.EntryPlace.place = FlowPlayer.CurrentObj() ? FlowPlayer.CurrentPlace() : UINT32_MAX;
    const uint64_t version = FlowPlayer.VariablesVersion();
    // A snapshot already copied from this version holds the same values and is left alone. Version
    // 0 gives no such assurance, so it leads to a copy each time.
    if (version == 0 || snapshot.CopiedVariables.version != version) {
        const uint64_t names = FlowPlayer.VariableNamesVersion();
        assignVariables(snapshot.GlobalVariables, FlowPlayer.GetBookVariables(),
                        names != 0 && snapshot.CopiedVariables.names == names);
        // Recorded for later comparison: the next fill uses both numbers to shorten its copy, and
        // LoadSnapshot uses them to see whether there is anything to restore.
        snapshot.CopiedVariables.version = version;
        snapshot.CopiedVariables.names = names;
    }
}

StorySnapshot BookController::PrepareStorySnapshot(ESnapshotType type) const {
    StorySnapshot snapshot;
    fillStorySnapshot(snapshot, type);
    return snapshot;
}

void BookController::SaveSnapshot(ESnapshotType type) {
    if (InvisibleBookMode) {
        engine::log::error("Try to save snapshot during invisible book mode;");
        return;
    }
    StorySnapshot* stored = LoadData.GetSnapshot(type);
    // The first snapshot of a type adds an entry. fillStorySnapshot then sets its type, by which
    // the next call finds it again.
    if (!stored) stored = &LoadData.Snapshots.emplace_back();
    fillStorySnapshot(*stored, type);
    // The pair comes as keys, then premium, while SetCurrencies takes premium first.
    const auto [keys, premium] = FlowPlayer.GetPremiumVars();
    SaveLoad->SetCurrencies(premium, keys);
    // During automatic reading the record stays in LoadData, and whoever runs the reader writes it
    // back, as AutoReadBook does after each chapter.
    if (!aiWorking()) SaveLoad->SetBookData(LoadData.ID, LoadData);
    if (type == ESnapshotType::LastDialogPhrase && SaveLoad->Data.Stats)
        SaveLoad->Data.Stats->PlayerHasntStartedFirstStory = false;
}

void BookController::SaveChapterSnapshot() {
    if (InvisibleBookMode) {
        engine::log::error("Try to save snapshot during invisible book mode;");
        return;
    }
    // The separate copy per chapter is kept in builds for testers only; the record itself is
    // written to the save in other builds too.
    if (services_->BuildForTesters())
        LoadData.SaveChapterSnapshot(CurrentChapterIndex,
                                     PrepareStorySnapshot(ESnapshotType::LastDialogPhrase));
    if (!aiWorking()) SaveLoad->SetBookData(LoadData.ID, LoadData);
}

void BookController::LoadSnapshot(const StorySnapshot& snapshot) {
    CurrentChapterIndex = snapshot.CurrentChapterIndex;
    setSubchapter(snapshot.CurrentSubchapterID);
    // No stored override clears the current one, and GetMainPersonID then answers "Main" again.
    if (snapshot.CurrentOverridedMainID)
        CurrentOverridedMainID = *snapshot.CurrentOverridedMainID;
    else
        CurrentOverridedMainID.clear();
    ChangeLocationIdle(snapshot.CurrentLocationAID);
    ChangeLocationSprite(snapshot.CurrentLocationAID);
    ChangeMusic(snapshot.CurrentMusic);
    // A snapshot copied from the table as it is now has nothing to restore but the balances.
    const uint64_t version = snapshot.CopiedVariables.version;
    // A snapshot copied at version 7 while the table is still at 7 passes null below; once the
    // table is at 8 the stored variables are passed. The balances are the save's present ones in
    // both cases, not those of the time of the snapshot.
    const bool current = version != 0 && version == FlowPlayer.VariablesVersion();
    FlowPlayer.UpdateBookVariables(current ? nullptr : &snapshot.GlobalVariables, SaveLoad->GetSafeCurrencies(),
                                   snapshot.CopiedVariables.names);
}

void BookController::AIReaderLoadSnapshot(const StorySnapshot& snapshot) {
    DropWardrobe();
    LoadSnapshot(snapshot);
    if (screen()) screen()->SkipChangeLocationWaitingWithDelay();
    // The object is entered last, with the restored state in place, and by its recorded place as
    // well as its id.
    FlowPlayer.Load(snapshot.EntryObjectID, snapshot.EntryPlace.place);
}

void BookController::update() {
    const float dt = frameTime();
    if (!aiWorking() && IsOpeningRightNow && RandomChoiceTimer > 0) {
        const float before = RandomChoiceTimer;
        RandomChoiceTimer -= dt;
        // The screen counts in whole steps rounded up, so it is told only when the rounded value
        // changes: 2.01 to 1.99 goes from 3 to 2. From 0.01 to -0.01 it goes from 1 to 0, which
        // makes the timed pick.
        const int ceilingBefore = static_cast<int>(std::ceil(before));
        const int ceilingNow = static_cast<int>(std::ceil(RandomChoiceTimer));
        if (ceilingBefore != ceilingNow) {
            if (screen()) screen()->UpdateTimer(ceilingNow);
            if (ceilingNow == 0 && CurrentChoice) pickTimedChoiceEntry();
        }
    }
    // Unlike the choice timer, this clock also runs during automatic reading, as long as a book is
    // open and a chapter is active.
    if (IsOpeningRightNow && SaveLoad && SaveLoad->Data.IsActiveChapter && SaveLoad->Data.ChapterAnalytics)
        SaveLoad->Data.ChapterAnalytics->AddTimer(dt);
    UIC.Update(dt);
}
