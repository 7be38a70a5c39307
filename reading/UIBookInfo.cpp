// Build and binding of the reading screen: Init, the node lookups by child name, the tap and
// window handlers, show, hide and the routines stopped before the screen goes away.
#include "reading/UIBookInfo.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/PressFeedback.h"
#include "foundation/SoundController.h"
#include "home/UIManager.h"
#include "reading/ChoiceUIData.h"
#include "reading/EndChapterHandler.h"
#include "engine/ui/TextOutline.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

#include <string>

UIBookInfo* UIBookInfo::Instance = nullptr;

namespace {

// A null node passes straight through, so nested calls give null from the first missing name on. A
// node absent from the template therefore leaves its field empty, and the code that uses the field
// has to test it.
engine::Object* Child(engine::Object* node, const char* name) {
    return node ? node->findChild(name) : nullptr;
}

template <class T> T* ComponentOf(engine::Object* node) {
    return node ? node->getComponent<T>() : nullptr;
}

// A pointer-up entry on the node's event trigger (made when missing) that runs `action`;
// with `scale` the node also gets the press feedback.
void AssignHandler(bool scale, engine::Object* node, std::function<void()> action) {
    // A missing node is skipped without a message. Each call adds a listener and none is taken off
    // here, so binding the same node again adds to the first binding rather than replacing it. The
    // press feedback, by contrast, is added only once.
    if (!node) return;
    auto* trigger = node->getComponent<engine::EventTrigger>();
    if (!trigger) trigger = &node->addComponent<engine::EventTrigger>();
    trigger->addListener(engine::PointerEventKind::Up, [action](const engine::PointerEventData&) { action(); });
    if (scale && !node->getComponent<ButtonScaleStates>()) node->addComponent<ButtonScaleStates>();
}

} // namespace

// Only the first of the server's UI type lists is used; with no lists the result is empty, which
// also keeps `front()` from being called on an empty container.
std::vector<std::string> UIBookInfo::booksBaseUI() {
    const auto& lists = ServerManager::JsonData.bookUIData.typeUI.listTypesUI;
    return lists.empty() ? std::vector<std::string>{} : lists.front().namesList;
}

void UIBookInfo::Init(const std::string& bookId, BookController* dc) { Init(bookId, dc, true); }

// The book id and controller are stored before the nodes are bound, because
// `InitTransformsVariables` reads both: the id to choose the wardrobe's layout, the controller for
// the restart button. `AssignHandlers` works on the nodes bound here, so it has to come after this
// call.
void UIBookInfo::Init(const std::string& bookId, BookController* dc, bool standartizedUi) {
    StandartizedUI = standartizedUi;
    BookID = bookId;
    BookC = dc;
    BookIsOpened = true;
    BundlesC = BundlesController::instance.get();
    FirstLocationChanginInBook = true;
    LookChoosedClothes = LookChoosedGender = LookChoosedHair = LookChoosedRace = 0;

    HideSubchapterDivider();

    RootTF = &object();
    // This switches on every node below the screen, including those the template keeps off.
    // Whatever must start hidden is therefore put away afterwards: the windows at the end of
    // `InitTransformsVariables`, the resource plate and the warning block further down here.
    // Moving this call below them would show them all again.
    object().setActiveRecursively(true);

    InitTransformsVariables();
    InitUISprites();

    if (ConsequencesBlock)
        if (auto* text = ComponentOf<engine::TextElement>(Child(ConsequencesBlock.get(), "Text")))
            text->setText(Localiz::G("InBookWarBlockLabel"));

    if (IncreaseResBlockPattern) IncreaseResBlockPattern->setActive(false);
    HideConsequencesBlock();

    // Cleared so that a flag left set by an earlier screen does not carry over to this one's first
    // choice.
    if (BookC) BookC->NextChoiceIsWardrobe = false;
}

// The same test picks the "_2" template in `ReadingScreenTemplatePath`, so the wardrobe lookups
// that depend on it follow the layout that was loaded. The two must stay in step.
bool UIBookInfo::IsFullGrowthHeroUncensored() const { return FullBookInfo::IsFullGrowtHero(BookID); }

void UIBookInfo::InitTransformsVariables() {
    engine::Object* r = &object();
    if (engine::Object* cover = r->findChild("CoverCanvas")) engine::destroy(*cover);

    engine::Object* top = r->findPath("TopAndCharacter/Root");
    engine::Object* textAndChoices = r->findChild("TextAndChoices");
    // The box is taken by position, while `AssignHandlers` reaches the home button inside it
    // through the name `WrapperBox`. Both find the same node only while `WrapperBox` is the first
    // child of `TextAndChoices`.
    engine::Object* box = textAndChoices ? textAndChoices->child(0) : nullptr;
    engine::Object* textRoot = Child(box, "Root");
    engine::Object* windowsRoot = Child(box, "WindowsAndNotifications");

    wrapperBox = box;
    LocationImage = ComponentOf<engine::Image>(r->findPath("TopAndCharacter/LocationBackground"));
    ConsequencesBlock = Child(box, "WarningBlock");
    IncreaseResBlockPattern = nullptr;
    if (engine::Object* plate = Child(Child(box, "IncreaseResourcesParent"), "IncreaseResources")) {
        IncreaseResBlockPattern = plate;
        // The position kept is that of the plate's parent, not of the plate, which serves as a
        // pattern and is hidden by `Init`.
        IncreaseResHome = plate->parent()->rect().anchoredPosition;
        if (engine::Object* value = plate->findChild("Value"))
            if (!value->getComponent<engine::TextOutline>()) value->addComponent<engine::TextOutline>();
    }
    IncResEvents.clear();

    engine::Object* mainBlock = Child(textRoot, "MainHeroBlock");
    engine::Object* choiceBlock = Child(mainBlock, "ChoiceBlock");
    engine::Object* panel = Child(choiceBlock, "TextAndBGPanel");
    MainHeroBlockTF = mainBlock;
    MainHeroTextBlockTF = Child(mainBlock, "TextBlock");
    MainHeroChoiceBlockTF = choiceBlock;
    ChoiceTimerBlock = Child(panel, "TimerBlock");
    engine::Object* timerFirst = ChoiceTimerBlock ? ChoiceTimerBlock->child(0) : nullptr;
    ChoiceTimerValueLabel = ComponentOf<engine::TextElement>(timerFirst ? timerFirst->child(0) : nullptr);
    MainHeroSimpleTextLabel = ComponentOf<engine::TextElement>(Child(MainHeroTextBlockTF.get(), "Text"));
    engine::TextElement* choiceText = ComponentOf<engine::TextElement>(Child(panel, "Text"));
    // The label may sit inside the text panel or directly under the choice block; the panel's own
    // label wins when both exist.
    if (!choiceText) choiceText = ComponentOf<engine::TextElement>(Child(choiceBlock, "Text"));
    MainHeroChoiceTextLabel = choiceText;
    MainHeroNameLabel = ComponentOf<engine::TextElement>(Child(Child(panel, "CharacterNameBlock"), "Name"));
    CardBackObject = Child(mainBlock, "CardBack");
    ContinueHandlerWrapper = Child(top, "ContinueHandlerWrapper");
    // The size delta is set here whatever the template gives. `AssignHandlers` puts the reader's
    // tap on this node when the Next button is not used, so the numbers decide how much of the
    // screen answers a tap.
    if (ContinueHandlerWrapper) ContinueHandlerWrapper->setSizeDelta({515, 850});
    engine::Object* lines = Child(choiceBlock, "ChoiceLines");
    ChoiceEntryPattern = Child(lines, "PatternLine1");
    SecondChoiceEntryPattern = Child(lines, "PatternLine2");
    // The session carries no advert-choice template here, so there is no third pattern.
    RewardChoiceEntryPattern = nullptr;
    engine::Object* backgrounds = Child(choiceBlock, "ChoisesBG");
    // The slot is the line count in the node's name minus two, so `ChoiceWith3Lines` is at index
    // 1. A missing background still takes its slot as null, which keeps the others at their
    // indices.
    ChoicesBackgrounds = {Child(backgrounds, "ChoiceWith2Lines"), Child(backgrounds, "ChoiceWith3Lines"),
                          Child(backgrounds, "ChoiceWith4Lines")};

    engine::Object* secondBlock = Child(textRoot, "SecondRoleBlock");
    SecondHeroBlockTF = secondBlock;
    SecondHeroNameLabel = ComponentOf<engine::TextElement>(Child(Child(secondBlock, "CharacterNameBlock"), "Name"));
    SecondHeroTextLabel = ComponentOf<engine::TextElement>(Child(secondBlock, "Text"));
    TellerBlockTF = Child(textRoot, "TellerBlock");
    TellerTextLabel = ComponentOf<engine::TextElement>(Child(TellerBlockTF.get(), "Text"));

    engine::Object* mainRoot = Child(top, "MainHeroRolBlock");
    engine::Object* secondRoot = Child(top, "SecondRoleBlock");
    MainCharacterRoot = mainRoot;
    MainCharacterSpriteRoot = Child(Child(mainRoot, "5Agnle"), "Character");
    MainCharacterEmHex = ComponentOf<engine::Image>(Child(Child(mainRoot, "5Agnle"), "Emotion5Angle"));
    SecondCharacterRoot = secondRoot;
    SecondCharacterSpriteRoot = Child(Child(secondRoot, "5Agnle"), "Character");
    SecondCharacterEmHex = ComponentOf<engine::Image>(Child(Child(secondRoot, "5Agnle"), "Emotion5Angle"));

    WindowsRoot = windowsRoot;
    EndChapterWindowTF = Child(windowsRoot, "EndChapterWindow");
    NotificationTF = Child(windowsRoot, "Notification");
    if (NotificationTF) NotificationHome = NotificationTF->rect().anchoredPosition;
    TypeYourNameTF = Child(windowsRoot, "TypeYourName");
    ChooseYourLookTF = Child(windowsRoot, "ChooseYourLook");
    WardrobeTF = Child(windowsRoot, "Wardrobe");

    const bool fullGrowth = IsFullGrowthHeroUncensored();
    ChooseLookPentagons.clear();
    WardrobePentagons.clear();
    // Node names count from 1 and the lists from 0: i = 2 binds "2Variant" under "Box2" at index
    // 1, the number `AssignHandlers` passes for that button. A missing node is stored as null so
    // that later entries do not shift. Full-height books have the wardrobe variants directly under
    // the window, without panel or boxes; with no wardrobe window that list stays empty.
    for (int i = 1; i <= 3; ++i) {
        const std::string box = "Box" + std::to_string(i), variant = std::to_string(i) + "Variant";
        ChooseLookPentagons.emplace_back(Child(Child(Child(ChooseYourLookTF.get(), "VariantPanel"), box.c_str()),
                                               variant.c_str()));
        if (WardrobeTF) {
            engine::Object* w = fullGrowth ? Child(WardrobeTF.get(), variant.c_str())
                                           : Child(Child(Child(WardrobeTF.get(), "VariantPanel"), box.c_str()),
                                                   variant.c_str());
            WardrobePentagons.emplace_back(w);
        }
    }

    if (BookC && BookC->restartButton) BookC->restartButton->setActive(true);
    // The first sprite's local position and scale are recorded before `AdaptToScreen` runs. A root
    // without children leaves both fields as they were.
    if (engine::Object* root = SecondCharacterSpriteRoot.get(); root && root->childCount() > 0) {
        engine::RectTransform sample(*root->child(0));
        ChStansartLP = sample.localPosition();
        ChStansartLS = root->child(0)->rect().localScale;
    }
    AdaptToScreen();
    // Has to follow the window lookups above, since it works on this screen's windows after `Init`
    // has switched them all on.
    HideAllWindows();
    FullGrowthHeroUncensored();
    startRoutine(SetBasePosition());
}

void UIBookInfo::AssignHandlers() {
    if (ChooseYourLookTF && ChooseYourLookTF->childCount() > 0) {
        engine::Object* panel = ChooseYourLookTF->findChild("VariantPanel");
        for (int i = 0; i < 3; ++i) {
            const std::string box = "Box" + std::to_string(i + 1), variant = std::to_string(i + 1) + "Variant";
            // The lambda copies `i`, so each button keeps its own zero-based number after the loop
            // has ended.
            AssignHandler(false, Child(Child(panel, box.c_str()), variant.c_str()), [this, i] { ChooseLookWithN(i); });
        }
        AssignHandler(true, ChooseYourLookTF->findChild("AcceptButton"), [this] {
            AcceptChoosingLook();
            SoundC::Play(GameSoundE::M_DefaultClick);
        });
    }
    const AJLinkerMeta* meta = BundlesC ? &BundlesC->Meta : nullptr;
    // The flag is read once, at binding time: the bundle's meta must be in place before this call,
    // and a wardrobe enabled later would have no working buttons. No bundles controller counts as
    // disabled.
    if (meta && meta->WardrobeEnabled && WardrobeTF) {
        const bool fullGrowth = IsFullGrowthHeroUncensored();
        for (int i = 0; i < 3; ++i) {
            const std::string box = "Box" + std::to_string(i + 1), variant = std::to_string(i + 1) + "Variant";
            // These lookups repeat the ones in `InitTransformsVariables`; a change to the
            // wardrobe's node layout has to be made in both places.
            engine::Object* target =
                fullGrowth ? WardrobeTF->findChild(variant)
                           : Child(Child(WardrobeTF->findChild("VariantPanel"), box.c_str()), variant.c_str());
            AssignHandler(false, target, [this, i] { WardrobeChoose(i); });
        }
        AssignHandler(true, WardrobeTF->findChild("AcceptButton"), [this] {
            WardrobeAccept();
            SoundC::Play(GameSoundE::M_DefaultClick);
        });
    }
    AssignHandler(true, Child(TypeYourNameTF.get(), "AcceptButton"), [this] { AcceptNameHandler(); });
    // The way back to the home: what the home's Back does while a book is read.
    AssignHandler(true, object().findPath("TextAndChoices/WrapperBox/ResourcePanel/HomeButton"), [] {
        if (UIManager::IsExist()) UIManager::Instance()->OnBackButtonClicked();
    });

    // The tap. In the uncensored mode it is the Next button's click; a book without that
    // button (all but the full-height ones) keeps the tap area, as outside that mode.
    auto* next = ComponentOf<engine::Button>(unsensoredNextButton.get());
    // With no book controller the mode counts as uncensored. The return below makes the button and
    // the tap area exclusive, so that one tap cannot reach `ContinueNext` by both ways.
    if (next && (!BookC || BookC->Services().IsUnsensored())) {
        next->onClick().add(*this, [this] { ContinueNext(); });
        return;
    }
    AssignHandler(false, object().findPath("TopAndCharacter/Root/ContinueHandlerWrapper"), [this] { ContinueNext(); });
}

void UIBookInfo::Show() {
    BookIsOpened = true;
    object().setActive(true);
    if (BookC && BookC->restartButton) BookC->restartButton->setActive(true);
}

// Only the flag and the object's active state change; the bound nodes stay, so `Show` can bring
// the screen back without another `Init`. Code such as the automatic reader's `Tap` does nothing
// while `BookIsOpened` is false.
void UIBookInfo::Hide() {
    BookIsOpened = false;
    object().setActive(false);
}

// Stops the routines that may still be working on this screen's labels and nodes, so it belongs
// before the object tree is torn down; it destroys no object itself. Each handle is tested first
// because its routine may never have been started.
void UIBookInfo::Destroy() {
    if (ChangeLocationWaitingCor) ChangeLocationWaitingCor.stop();
    if (CurrentTextType) CurrentTextType.stop();
    if (SpeakerChangeAnimation) SpeakerChangeAnimation.stop();
    if (HeroBlockPlacement) HeroBlockPlacement.stop();
}

// The patterns are only hidden, as they are needed again for the next choice, while the current
// choice is destroyed and then let go. Once the pointer is empty, `ScreenAutoRead::Pick` finds no
// choice to act on, and a second call here has only the patterns to hide.
void UIBookInfo::ClearDialogEntries() {
    for (const auto& pattern : {ChoiceEntryPattern, SecondChoiceEntryPattern, RewardChoiceEntryPattern})
        if (engine::Object* o = pattern.get()) o->setActive(false);
    if (ChoiceUIStruct) ChoiceUIStruct->Destroy();
    ChoiceUIStruct.reset();
}

// A shorter list leaves the remaining counters with their old text: one value for two counters
// changes only counter 0.
void UIBookInfo::SetCurrenciesValue(const std::vector<std::string>& currencyList) {
    // A list longer than the counters fills the counters there are.
    for (size_t i = 0; i < currencyList.size() && i < CurrenciesValues.size(); ++i)
        if (engine::TextElement* label = CurrenciesValues[i].get()) label->setText(currencyList[i]);
}

void UIBookInfo::UpdateTimer(int seconds) {
    if (ChoiceTimerValueLabel) ChoiceTimerValueLabel->setText(std::to_string(seconds));
}

// Sound stops even when no page can be made. The page gets its values before it is shown, and its
// `ShowUnits` routine is started on this screen's component rather than on the page.
void UIBookInfo::ShowEndChapterWindow(bool isEndBook, bool /*reopen*/) {
    if (BookC) BookC->StopSoundsAndMusic();
    EndChapterHandler* page = EndChapterHandler::CreateEndChapter();
    if (!page) return;
    page->SetValues(EndChapterConfig(BookC, BookID, isEndBook));
    page->Show();
    startRoutine(page->ShowUnits());
}

void UIBookInfo::SetUnsensoredNextButtonActive(bool active) {
    if (unsensoredNextButton) unsensoredNextButton->setActive(active);
}

void UIBookInfo::SetUnsensoredHideNextPanelActive(bool active) {
    if (unsensoredHideNextPanel) unsensoredHideNextPanel->setActive(active);
}

// Tells whether the panel exists in the template, not whether it is showing; a panel switched off
// by `SetResourcePanelActive` still counts.
bool UIBookInfo::HasResourcePanel() const { return wrapperBox && wrapperBox->findChild("ResourcePanel"); }

void UIBookInfo::SetResourcePanelActive(bool active) {
    if (engine::Object* panel = wrapperBox ? wrapperBox->findChild("ResourcePanel") : nullptr)
        panel->setActive(active);
}

std::optional<KarmaIndicator> UIBookInfo::GetKarmaIndicator() const {
    // A book without karma info gives an empty optional, so the caller has to test the result
    // before reading the variable and its limit.
    if (!KarmaInfo) return std::nullopt;
    return KarmaIndicator{KarmaInfo->KarmaVariable, KarmaInfo->TopLimit};
}
