#pragma once
// The reading screen of the open book: built from the screen template for each book, its
// nodes bound by child names, skinned from the book's base bundle. It shows what the
// reading session asks through the facade and hands taps and choices back; it holds no
// story logic. The live one is `UIBookInfo::Instance`.
//
// One class, several files: each .cpp next to this header implements one concern
// (build and binding, skin, frame work and positions, dialogue view, typing and taps,
// location and notices, choice view, wardrobe, book intro, tutorial hints).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"
#include "story/UIController.h"
#include "story/BundleAssets.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BookController;
class BundlesController;
class ChoiceUIData;

// The faces of one button kind, in the order of the skin's state names.
struct UIBookButtonSpritesData {
    std::vector<SpritePtr> States;
};

// The karma plate of a book that has a karma currency.
struct KarmaUIInfo {
    int BadBorder = 0;
    int GoodBorder = 0;
    engine::Ref<engine::Image> KarmaImg;
    std::string KarmaVariable;
    std::array<SpritePtr, 3> States; // bad, normal, good
    int TopLimit = 0;
};

// One shown resource plate and the seconds it has left.
struct IncreaseResEvent {
    engine::Ref<engine::Object> PlateTF;
    float Timer = 0;
    IncreaseResEvent(engine::Ref<engine::Object> plate, float timer) : PlateTF(plate), Timer(timer) {}
};

class UIBookInfo : public engine::Component, public IBookScreen {
  public:
    enum class ESpriteState { Blocked = 0, Idle = 1, Pressed = 2, Released = 3 };

    // The screen created last; not cleared when a screen is destroyed.
    static UIBookInfo* Instance;
    // Book ids that use the app's own button skin (the catalogue's first base-UI list).
    static std::vector<std::string> booksBaseUI();

    // ---- Identity and links ----
    std::string BookID;
    BookController* BookC = nullptr;
    BundlesController* BundlesC = nullptr;
    engine::Ref<engine::Object> RootTF;
    bool StandartizedUI = false;

    // ---- Life flags ----
    bool BookIsOpened = false;
    bool FirstLocationChanginInBook = true;
    bool LockEscapeHandlerStateFlag = false; // `LockEscapeHandlerState`

    // ---- Look state (book intro) ----
    int LookChoosedClothes = 0;
    int LookChoosedGender = 0;
    int LookChoosedHair = 0;
    int LookChoosedRace = 0;
    ChooseLookModeE ChooseLookMode = ChooseLookModeE::None;

    // ---- Bound nodes and elements ----
    engine::Ref<engine::Object> wrapperBox;
    engine::Ref<engine::Image> LocationImage;
    engine::Ref<engine::Object> ConsequencesBlock;
    engine::Ref<engine::Object> IncreaseResBlockPattern;
    std::vector<IncreaseResEvent> IncResEvents;
    engine::Ref<engine::Object> MainHeroBlockTF;
    engine::Ref<engine::Object> MainHeroTextBlockTF;
    engine::Ref<engine::Object> MainHeroChoiceBlockTF;
    engine::Ref<engine::Object> ChoiceTimerBlock;
    engine::Ref<engine::TextElement> ChoiceTimerValueLabel;
    engine::Ref<engine::TextElement> MainHeroSimpleTextLabel;
    engine::Ref<engine::TextElement> MainHeroChoiceTextLabel;
    engine::Ref<engine::TextElement> MainHeroNameLabel;
    engine::Ref<engine::Object> CardBackObject;
    engine::Ref<engine::Object> ContinueHandlerWrapper;
    engine::Ref<engine::Object> ChoiceEntryPattern;
    engine::Ref<engine::Object> SecondChoiceEntryPattern;
    engine::Ref<engine::Object> RewardChoiceEntryPattern;
    std::array<engine::Ref<engine::Object>, 3> ChoicesBackgrounds;
    engine::Ref<engine::Object> SecondHeroBlockTF;
    engine::Ref<engine::TextElement> SecondHeroNameLabel;
    engine::Ref<engine::TextElement> SecondHeroTextLabel;
    engine::Ref<engine::Object> TellerBlockTF;
    engine::Ref<engine::TextElement> TellerTextLabel;
    engine::Ref<engine::Object> MainCharacterRoot;
    engine::Ref<engine::Object> MainCharacterSpriteRoot;
    engine::Ref<engine::Image> MainCharacterEmHex;
    engine::Ref<engine::Object> SecondCharacterRoot;
    engine::Ref<engine::Object> SecondCharacterSpriteRoot;
    engine::Ref<engine::Image> SecondCharacterEmHex;
    engine::Ref<engine::Object> WindowsRoot;
    engine::Ref<engine::Object> EndChapterWindowTF;
    engine::Ref<engine::Object> NotificationTF;
    engine::Ref<engine::Object> TypeYourNameTF;
    engine::Ref<engine::Object> ChooseYourLookTF;
    engine::Ref<engine::Object> WardrobeTF;
    std::vector<engine::Ref<engine::Object>> ChooseLookPentagons;
    std::vector<engine::Ref<engine::Object>> WardrobePentagons;
    // The uncensored mode's tap button and the panel that hides it (full-height books).
    engine::Ref<engine::Object> unsensoredNextButton;
    engine::Ref<engine::Object> unsensoredHideNextPanel;

    // ---- Skin ----
    UIBookButtonSpritesData RegularChoice;
    std::vector<UIBookButtonSpritesData> CurrenciesChoices;
    // The karma currency's faces, when the book's art has them (it stands past CurrenciesChoices).
    UIBookButtonSpritesData KarmaChoice;
    std::array<SpritePtr, 5> EmotionHexagons;
    std::vector<SpritePtr> IncrResPlateSprites;
    std::vector<engine::Ref<engine::TextElement>> CurrenciesValues;
    bool KarmaActive = false;
    std::optional<KarmaUIInfo> KarmaInfo;
    bool FirstClothesOfMHIsWithHat = false;
    engine::Color _main_text_color{1, 1, 1, 1};
    engine::Color _outline_text_color{0, 0, 0, 1};
    bool _overrided_text_color = false;
    std::string _main_font, _ch_name_font, _prem_res_font; // font names registered from the bundle

    // ---- Layout memory ----
    engine::Vec3 ChStansartLP{0, 0, 0};
    engine::Vec3 ChStansartLS{1, 1, 1};
    engine::Vec2 baseTextAndChoisesPosition{0, 0};
    // Where the notification and the resource plates' column stand when no notice above them
    // is shown: their template places.
    engine::Vec2 NotificationHome{0, 0};
    engine::Vec2 IncreaseResHome{0, 0};

    // ---- Dialogue state ----
    std::string CurChID;
    bool ApplyKarmaNoticeToNextDialogFrag = false;
    bool WhildeBuildingDialogFrag = false;
    bool WhildeTypeingText = false;
    engine::RoutineHandle CurrentTextType;
    engine::RoutineHandle SpeakerChangeAnimation;
    std::function<void()> FinalizeBuildingDialogFrag;
    std::function<void()> FinalizeTextTyping;

    // ---- Location and notices ----
    float ChangeLocationTimer = 0;
    std::function<void()> ChangeLocationWaitingAct;
    engine::RoutineHandle ChangeLocationWaitingCor;
    float NotificationTimer = 0;
    engine::Ref<engine::Image> SubChapterDivider;
    float SubchapterDividerTimer = 0;
    int SubchapterDividerDirection = 0;
    std::function<void()> SubChapterDividerHandler;

    // ---- Location tilt ----
    engine::Ref<engine::Object> LocationRTF;
    engine::Vec2 DL_AccelOffset{0, 0};
    engine::Vec2 DL_BaseOffsetCur{0, 0};
    engine::Vec2 DL_BaseOffsetReach{0, 0};
    engine::Vec2 DL_BasePos{0, 0};
    engine::Vec2 DL_OffsetSize{0, 0};

    // ---- Choice view, wardrobe and intro ----
    std::shared_ptr<ChoiceUIData> ChoiceUIStruct;
    int WardrobeChosenVariant = 0;

    // ======== Build and binding (UIBookInfo.cpp) ========
    void Init(const std::string& bookId, BookController* dc) override; // standardized UI
    void Init(const std::string& bookId, BookController* dc, bool standartizedUi);
    const std::string& GetBookID() const override { return BookID; }
    void Show() override;
    void Hide() override;
    void Destroy() override;
    void ClearDialogEntries() override;
    void SetCurrenciesValue(const std::vector<std::string>& currencyList) override;
    void UpdateTimer(int seconds) override;
    void ShowEndChapterWindow(bool isEndBook, bool reopen) override;
    void SetUnsensoredNextButtonActive(bool active) override;
    void SetUnsensoredHideNextPanelActive(bool active) override;
    bool HasResourcePanel() const override;
    void SetResourcePanelActive(bool active) override;
    std::optional<KarmaIndicator> GetKarmaIndicator() const override;
    bool IsFullGrowthHeroUncensored() const;
    void InitTransformsVariables();
    void AssignHandlers();

    // ======== Skin (UIBookInfoSkin.cpp) ========
    void InitUISprites();
    void InitStandartizedUI();
    void InitializeFontsAndTextColors();
    void AssignFontsRecursively(engine::Object* node, bool colorAndOutline);
    std::vector<std::string> GetBookCurrencies() const;

    // ======== Frame work and positions (UIBookInfoFrame.cpp) ========
    void update() override; // the frame step
    void UpdateDynamicLocation(float dt);
    void SetDynamicLocationBaseOffset(bool left);
    void AdaptToScreen();
    void FullGrowthHeroesSetting();
    engine::Routine SetBasePosition();
    void ShiftMainHeroRolBlocPosition(bool isCard);
    void HideAllWindows();
    void LockEscapeHandler() { LockEscapeHandlerStateFlag = true; }
    void UnlockEscapeHandler() { LockEscapeHandlerStateFlag = false; }
    bool GetLockEscapeHandlerState() const { return LockEscapeHandlerStateFlag; }
    bool LockEscapeHandlerState() const override { return LockEscapeHandlerStateFlag; }
    void MoveToScreen(float incrementY);

    // ======== Dialogue view (UIBookInfoDialogue.cpp) ========
    void ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                              EChEmotion emotion, const std::string& text, bool choice) override;
    void ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                              EChEmotion emotion, const std::string& text, bool choice,
                              std::function<void()> endHandler);
    void HideDialogueFragments();
    void SetNextDFragKarmaNotice() override;
    std::vector<SpritePtr> BuildCharacterSpritesList_WithBugTracer(const AJMetaCharacterData& ch,
                                                                   const std::string& emotion, int lookN,
                                                                   bool wardrobeMode);
    std::vector<std::string> GetClothesNames(const std::string& ch, int lookN) const;
    void FillChPentagon(engine::Object* chRoot, const std::vector<SpritePtr>& sprites, bool wardrobeMode);
    void FillFlexibleTextBlock(const std::string& text, engine::TextElement* label, engine::Object* platesParent,
                               bool karmaNotice);

    // ======== Typewriter text and taps (UIBookInfoTyping.cpp) ========
    bool CheckFinalizationBuildingDialogFrag() override;
    void ContinueNext();

    // ======== Location, divider, notifications, plates (UIBookInfoNotices.cpp) ========
    void ChangleLocation(const std::string& locationAid, bool intro) override;
    void SkipChangeLocationWaiting();
    void SkipChangeLocationWaitingWithDelay() override;
    void ShowSubchapterDivider(std::function<void()> action) override;
    void HideSubchapterDivider();
    void ShowNotification(const std::string& text) override;
    void ShowConsequencesBlock() override;
    void HideConsequencesBlock() override;
    void ShowIncreaseResourcesBlock(int resourceIndex, int value) override;
    void UpdateKarmaState() override;

    // ======== Choice view (UIBookInfoChoices.cpp) ========
    void BuildDialogEntries(const DialogChoice& choice) override;
    SpritePtr GetChoiceSpriteState(int type, ESpriteState state, const std::optional<std::string>& currencyName);

    // ======== Wardrobe (UIBookInfoWardrobe.cpp) ========
    void BuildWardrobe(const std::vector<WardrobeEntry>& wardrobe) override;
    void WardrobeClose() override;
    void WardrobeChoose(int n);
    void WardrobeAccept();

    // ======== Book intro, look chooser, name entry (UIBookInfoIntro.cpp) ========
    void InitIntroMode() override;
    void ShowChooseYourLook(ChooseLookModeE mode) override;
    void SetCustmizationChoices(int hair, int clothes, int race, int gender) override;
    void ChooseLookWithN(int n);
    // The wardrobe shows the full-height layout (two outfits and a toggle).
    bool WardrobeIsFullGrowth() const;
    void AcceptChoosingLook();
    void AcceptNameHandler();

    // Each concern adds the private state it needs below its own marker.
  private:
    // -- build and binding --
    void awake() override { Instance = this; }
    // -- skin --
  public:
    // The second id word that, like "Zavevoda", keeps a book off the standard choice
    // backgrounds: catalogue content, set by the app (empty: none).
    static inline std::string ChoiceBackgroundsExceptionWord;

    // -- skin --
    // A book's colour list as a colour: missing channels of a short list are 0, alpha 1;
    // none for an empty list or one that cannot be read (more than four entries, or one
    // outside 0..255), which is logged once for the book.
    std::optional<engine::Color> ReadMetaColor(const std::vector<int>& rgba, const char* name);
    // A skin problem written to the log once in the life of this screen, which serves one book.
    void LogOncePerBook(const std::string& message);
    std::set<std::string> loggedOnce_;
    bool outlineColorRead_ = false; // the book's outline colour was read

  private:
    // -- frame work --
    // The hero block's placement after the last fragment; a new fragment stops the old one.
    engine::RoutineHandle HeroBlockPlacement;
    engine::Routine CheckAndSetChoisePosition();
    void SetPositionWithCard();
    static engine::Object* GetRT(engine::Object* node) { return node; }
    // Drawn with full-height heroes: the meta's flag, or the catalogue's for this book.
    bool FullGrowthBook() const;
    // -- dialogue view --
    struct ShownFragment {
        std::string name, text; // the name already cleaned
        bool choice = false, teller = false, mainHero = false, tellerChoice = false;
        std::function<void()> endHandler;
        bool second() const { return !teller && !mainHero; }
    };
    void ShowDialogueStep(const std::string& name, const AJMetaCharacterData& character, EChEmotion emotion,
                          const std::string& text, bool choice, std::function<void()> endHandler);
    void ShowDialogueBlocks(const ShownFragment& f);
    std::vector<SpritePtr> BuildCharacterSpritesList(const AJMetaCharacterData& ch, const std::string& emotion,
                                                     int lookN, bool wardrobeMode);
    std::string PaintFirstLetter(const std::string& s) const;
    const AJLinkerMeta& BookMeta() const;

  public:
    // Books whose hero's hair goes under the face (the first of them also wears clothes 2
    // outside the look chooser): catalogue content, set by the app.
    static inline std::vector<std::string> EarlyHairBooks;

  private:
    // -- typing and taps --
    engine::Ref<engine::Component> unsensoredHideShowTextToggle; // the Toggle of the panel's "Hide"
    engine::Routine PlayText(engine::Ref<engine::TextElement> label, std::string text, std::string noticeText);
    void ToHideShowText(bool toHide);
    // The uncensored panel of a full-height book; called while the tree is bound.
    void FullGrowthHeroUncensored();
    void SetupUncensoredHideNextPanel(const std::string& path);
    void SetupUncensoredHideShowTextToggle(const std::string& path);
    void SetupUncensoredNextButton(const std::string& path);
    // -- location and notices --
    // Per-frame steps of the divider fade, the notification and the resource plates.
    void UpdateSubchapterDivider(float dt);
    void UpdateNotification(float dt);
    void UpdateIncreaseResPlates(float dt);
    void HideNotification();
    // Places the notices shown at once one under another.
    void StackNotices();
    engine::Image* FindSubchapterDivider();
    // -- choice view --
    void BuildChoiceNow(const DialogChoice& choice);
    void BuildChoiceButtons(const DialogChoice& choice, const std::shared_ptr<ChoiceUIData>& data);
    void BuildChoiceButton(const DialogChoice& choice, int n, const std::shared_ptr<ChoiceUIData>& data);
    void ReportPremiumChoice();
    // The face of GetChoiceSpriteState before the fall-back to the regular face.
    SpritePtr ChoiceFace(int type, ESpriteState state, const std::optional<std::string>& currencyName);
    // -- wardrobe --
    struct FullGrowthDataUI {
        engine::Ref<engine::Image> acceptButtonImage;
        std::array<engine::Ref<engine::Object>, 2> parentClothes;
        engine::Ref<engine::TextElement> premiumValue;
    };
    void WardrobeShow(const std::vector<WardrobeEntry>& wardrobe);
    void WardrobeFullGrowthHeroesSettings(const std::vector<WardrobeEntry>& wardrobe);
    void WardrobeStateSelect(int variant, const FullGrowthDataUI& data);
    void WardrobeSetVisibility(bool visible);
    // -- book intro --
    void ShowTypeYourNameWindow();
    std::string DefaultPlayerName() const;
    void SetGenderVariable(int gender);
    void FinishIntroMode(); // run at full black after the name is accepted
};

ENGINE_REGISTER_COMPONENT(UIBookInfo, engine::Component, "UIBookInfo");
