#pragma once
// The reading session of the open book: opens a book at its saved position or at its start,
// reacts to every flow object the flow player stops on, keeps the story snapshots and the
// paid premium choices in the book's saved progress, resolves choices with their prices,
// ends chapters and books, and plays the book's music and ambience. Everything it shows goes
// through the reading screen facade `UIC`.
//
// Main thread only: engine callbacks, flow player callbacks (synchronous inside Play and
// Load) and routines stepped once a frame on this component.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "foundation/BookLoadData.h"
#include "story/UIController.h"
#include "story/AJFlowPlayer.h"
#include "story/DialogChoice.h"
#include "story/ReachedBranches.h"
#include "story/ReadingContent.h"
#include "story/ReadingServices.h"
#include "story/StoryScript.h"

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class SaveLoadSystem;

// The neighbours a session is given before Init; the save system defaults to its instance.
struct BookControllerLinks {
    SaveLoadSystem* SaveLoad = nullptr;
    IReadingContent* BundlesC = nullptr;
    IReadingServices* Services = nullptr;
    IBookLoadSolver* LoadSolver = nullptr;
};

class BookController : public engine::Component, public IFlowPlayerHost, public IStoryScriptEffects {
  public:
    // Process-wide values shared with the story script and the choice view.
    static inline bool InvisibleBookMode = false;
    static inline int chosenEntry = 0;
    static inline std::shared_ptr<const ChoiceEntryWithPrice> currentChoiceEntryWithPrice;

    std::string BookID;
    int CurrentChapterIndex = 0;
    AJFlowPlayer FlowPlayer;
    UIController UIC;
    std::optional<std::vector<WardrobeEntry>> BuildedWardrobe;
    bool CurrentChapterHasBeenFinished = false;
    IReadingContent* BundlesC = nullptr;
    bool WasOpenedInThisSession = false;
    bool IsOpeningRightNow = false;
    bool WasClosedInTheChapterMiddleLastTime = false;
    int DFCountFromChapterStart = 0;
    engine::Ref<engine::Object> restartButton;
    bool isIntroModeFinished = false;
    bool FirstSubchapterInChapter = false;
    bool FirstDFInChapter = false;
    std::optional<WardrobeEntry> AcceptedWardrobe;
    bool AfterJumpToChapterStart = false;
    bool AfterJumpToCheckpoint = false;
    engine::RoutineHandle musicSwitch;
    // One ambience switch at a time, so quick changes never stack fades on the one source:
    // a change while the switch fades out only retargets it; one while it fades in starts
    // over from the level it had reached.
    engine::RoutineHandle ambienceSwitch;
    std::string AmbienceTargetAID;
    bool AmbienceFadingOut = false;
    float AmbienceLevel = 1;
    std::shared_ptr<DialogChoice> CurrentChoice;
    std::string CurrentLocationAID;
    EMusicType CurrentMusic = EMusicType::Silence;
    std::string CurrentOverridedMainID;
    std::string CurrentSubchapterID;
    float HideMusicVolumeMultiplier = 0;
    float HideSoundVolumeMultiplier = 0;
    // The successors of the object last reached, kept for its choice to be built (again
    // after a purchase); every object hands one out, so the table's own list is only viewed.
    ReachedBranches LastFragmentBranchesInfoForRegeneratingChoice;
    // Set at every object reached, cleared once a choice was built from its successors.
    bool BranchesAwaitChoice = false;
    BookLoadData LoadData;
    engine::Ref<engine::AudioSource> LocationIdleAudioS;
    engine::Ref<engine::AudioSource> MusicAudioS;
    bool multyClick = false;
    bool NextJumpIsReloadChapter = false;
    std::string PlayerName;
    float RandomChoiceTimer = 0;
    SaveLoadSystem* SaveLoad = nullptr;
    bool SkipNextPremiumInstruction = false;
    bool SkipNextTicketsInstruction = false;
    bool NextChoiceIsWardrobe = false;

    // --- start-up and the open book
    void Configure(BookControllerLinks links);
    void Init();
    void OpenBook(const std::string& bookId, bool _continue);
    void CloseBook(bool _forced);
    void ClearLastBook() { BookID.clear(); }

    // --- small queries
    int GetActualChapterN(const std::string& bookId);
    int GetCurrentChapterN() const override { return CurrentChapterIndex + 1; }
    std::string CurrentBookNameAndChapter() const;
    BookLoadData& GetBookLoadData() { return LoadData; }
    IBookScreen* GetBookUIC() const { return UIC.Screen(); }
    std::optional<StorySnapshot> GetLastPointSnapshot() const;
    // The same snapshot without a copy; an empty one when there is none.
    const StorySnapshot& LastPointSnapshotOrEmpty() const;
    std::string GetMainPersonID() const;
    const std::string& GetPlayerName() const { return PlayerName; }
    void UpdatePlayerName() { PlayerName = LoadData.PlayerName; }
    void SavePlayerName(const std::string& name);
    void SaveCustomizationChoicee(int hair, int clothes, int race, int gender);
    bool IsDifferentGenderActive() const;
    bool IsChooseRacesActive() const;
    std::vector<std::string> GetRacesList() const;
    std::string GetIntroLocation();
    std::string GetEntryPoint() const;
    bool GetLockEscapeHandlerState() const;
    void UpdateCurrenciesValues();
    // The book's currency variables in the order the screen shows them (none before a book
    // is opened).
    const std::optional<std::vector<std::string>>& CurrencyVariables() const { return currencyVariables_; }
    void SetCurrencyVariables(std::optional<std::vector<std::string>> names);
    void SyncCurrenciesValues();
    std::map<std::string, int> GetCurrenciesSnapshot() const;
    int GetPremCurrencyValue(bool _diamond) const;
    void SetInvisibleModeState(bool state) { InvisibleBookMode = state; }
    bool IsInvisibleModeActive() const { return InvisibleBookMode; }
    // Copies LoadData into the save's record of the book (the two are one record), unsaved.
    void WriteBackLoadData();

    // --- snapshots
    StorySnapshot PrepareStorySnapshot(ESnapshotType type) const;
    void SaveSnapshot(ESnapshotType type);
    void SaveChapterSnapshot();
    void LoadSnapshot(const StorySnapshot& snapshot);
    void AIReaderLoadSnapshot(const StorySnapshot& snapshot);

    // --- reacting to flow objects
    void OnBranchesUpdated(const std::vector<AJObjRef>& aBranches);
    void OnFlowPlayerPaused(const AJObjRef& aObject);
    void Continue();
    // `place`: the subchapter's place in the loaded table, when the caller knows it.
    void ChangeSubchapter(const AJObjRef& _subc_obj, bool _forced, uint32_t place = FlowTable::NotInTable);
    bool CheckArticyCondition(const std::string& _var_name, int _value, EChoiceEntryCompareType _ctype) const;

    // --- choices
    void GenerateChoice(bool _regenerate);
    void ChooseChoiceEntryHandler(int id, bool fromPremiumPurchase, int countRepeat = 0);
    void WardrobeAcceptHandler(int choiseNumber);
    void CloseWardrobe(int choiseNumber);
    // A wardrobe on screen that no pick will close (the automatic reader left its branch):
    // put away without a choice.
    void DropWardrobe();
    bool IsWardrobeActive() const { return BuildedWardrobe.has_value(); }
    void NullCurrentChoice() { CurrentChoice.reset(); }
    void ReloadChoiceIfItsActive();
    void ResaveSnapshotAfterPurchase();
    void AddPremiumChoiceToSaved(std::string_view rootID, int choiceNumber);
    bool CheckPremiumChoiceIsSaved(std::string_view rootID, int choiceNumber) const;
    bool CheckChoiceCondition(const std::string& _var_name, int _value, EChoiceEntryCompareType _ctype) const;
    static float GetPremiumChoiceMuplitplier(bool isCard, bool isWardrobe);
    static int MupltiplyPremiumChoice(int _count, bool isCard, bool isWardrobe);
    // The catalogue's price multipliers.
    static PremiumPriceRule CataloguePricing();

    // --- chapter and book end
    void EndCurrentChapter() override;
    void IncCurrentChapter();
    void FinishCurrentChapter();
    void FinishBook();

    // --- music, ambience, intro and tutorial
    void UpdateSoundStatesFromSettings(bool _sounds_enabled, bool _music_enabled);
    void PauseSoundsAndMusic();
    void ContinueSoundsAndMusic();
    void StopSoundsAndMusic();
    void SwitchSoundsStateBecauseOfAd(bool _audio_state);
    void ChangeMusic(EMusicType _music);
    void ChangeLocationSprite(const std::string& locationAid);
    void ChangeLocationIdle(const std::string& locationAid);
    void FinishIntroMode();
    void RunAfterFinishIntroMode();

    // The timed choice's random pick; tests seed it.
    void SeedRandom(uint32_t seed) { random_.seed(seed); }
    IReadingServices& Services() { return *services_; }
    // The session's neighbours in the running game (the defaults do nothing until then).
    void SetServices(IReadingServices* services) { services_ = services ? services : &defaultServices_; }
    template <class V> void hooks(V& v) const {
        v("Services", "home", services_ != &defaultServices_);
        v("UIC.screenFactory", "reading", UIC.screenFactory);
    }

    // --- flow player host
    std::string GetBookID() const override { return BookID; }
    std::string GetCurrentChapterVersion() const override;
    std::optional<KarmaIndicator> GetKarmaIndicator() const override;
    bool IsRewardButtonMarked() const override { return services_->IsRewardButtonMarked(); }
    float GetCostRewardButtonChoise() const override;
    void ClearRewardButtonMark() override { services_->ClearRewardButtonMark(); }
    // A flow that never pauses ends the chapter's reading: the book closes.
    void OnFlowContentError(const std::string& message) override;

    // --- story script effects (instruction objects)
    void OnCheckpoint() override;
    void OnRestart() override { NextJumpIsReloadChapter = true; }
    void OnEndOfBook() override;
    void OnOpenWardrobe() override;
    InstructionPricing GetInstructionPricing() const override;
    bool SkipInstruction(const AInstruction& instruction) override;
    void OnCurrencyChanged(const std::string& variable, int delta) override;
    void OnRemember() override { UIC.ShowConsequencesBlock(); }
    void OnCard(const std::string& variable) override;
    void OnLocation(int locationId) override;
    void OnMusic(EMusicType music) override { ChangeMusic(music); }

    void update() override;

  private:
    static bool aiWorking();
    IBookScreen* screen() const { return UIC.Screen(); }
    const AJLinkerMeta* meta() const { return BundlesC ? &BundlesC->GetMeta() : nullptr; }
    void moveOn();
    void rememberLastPosition(const AJObj& fragment);
    void reactToDialogueFragment(const AJObjRef& fragment);
    // CurrentSubchapterID is set only through here, with its place in the loaded table when
    // the caller knows it (NotInTable: found on first use).
    void setSubchapter(std::string_view id, uint32_t place = FlowTable::NotInTable);
    // The fragment, whose parent sits at `parent` of the loaded table (NotInTable: unknown,
    // compared by id), is in the current subchapter.
    bool inCurrentSubchapter(const AJObj& fragment, uint32_t parent);
    void reactToInstruction(const AJObj& instruction);
    void reactToCondition(const AJObj& condition);
    void reactToJump(const AJObj& jump);
    void ensureChapterAnalytics(const AJObj& object);
    void restoreSnapshot(ESnapshotType type);
    void fillStorySnapshot(StorySnapshot& snapshot, ESnapshotType type) const;
    std::vector<AJObjRef> dropDuplicateWardrobeBranches(std::vector<AJObjRef> branches);
    void buildWardrobe(const std::vector<AJObjRef>& branches);
    void pickTimedChoiceEntry();
    bool isFreeToTake(size_t entry) const;
    std::string_view currentTechId() const; // the current object's, "" without one
    float frameTime() const;
    // Where the running music or ambience switch stands: its routine takes one step a frame
    // from it, and a change sets it anew and restarts that routine in place.
    struct SourceSwitch {
        enum class Phase { Begin, Out, In, Last } phase = Phase::Begin;
        EMusicType music = EMusicType::Silence; // the music switch's aim
        engine::AudioSource* source = nullptr;
        float level = 0; // the music's; the ambience keeps AmbienceLevel
    };
    SourceSwitch musicStep_;
    SourceSwitch ambienceStep_;
    engine::Routine musicSwitchRoutine();
    engine::Routine ambienceSwitchRoutine();
    // One step of the switch up to its next frame; false once it has ended.
    bool stepMusicSwitch();
    bool stepAmbienceSwitch();
    engine::Routine checkIntroModeRoutine();
    engine::Routine tutorialRoutine();

    std::optional<std::vector<std::string>> currencyVariables_;
    // The currency texts last handed to the screen, and the variable table's state they were
    // made from; emptied when the list of currencies is set.
    struct CurrencyTexts {
        uint64_t version = 0;
        uint64_t namesVersion = 0;
        std::vector<const int*> entries; // in the variable table, of the names shown
        std::vector<std::string> values;
    } currencyTexts_;

    IReadingServices defaultServices_;
    IReadingServices* services_ = &defaultServices_;
    IBookLoadSolver* loadSolver_ = nullptr;
    std::mt19937 random_{std::random_device{}()};
    std::string logLine_;
    std::vector<DialogChoice::Option> choiceOptions_; // GenerateChoice's, reused
    // The place of CurrentSubchapterID in subchapterTable_, found once per table and id, so
    // that each line's parent is compared by place instead of by id.
    std::weak_ptr<const FlowTable> subchapterTable_;
    uint32_t subchapterAt_ = FlowTable::NotInTable;
    // The speaker of the object at `place` of the loaded table (or NotInTable).
    const std::string& speakerNameOf(const AJObj& object, uint32_t place) const;
    const AJMetaCharacterData* speakerCharacterOf(const AJObj& object, uint32_t place) const;
    // What those two keep, found anew.
    const std::string& lookUpSpeakerName(const AJObj& object) const;
    const AJMetaCharacterData* lookUpSpeakerCharacter(const AJObj& object) const;
    // The place of `object` in the loaded table when the player knows it: the current object
    // or one of its successors; NotInTable otherwise.
    uint32_t placeOf(const AJObjRef& object) const;
};

ENGINE_REGISTER_COMPONENT(BookController, engine::Component, "BookController");
