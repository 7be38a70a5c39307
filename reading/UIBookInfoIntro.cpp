// The start of a book read for the first time: only the intro location is shown, the player
// picks the hero's look step by step (gender, race, hair, clothes; steps the book lacks are
// passed), types the hero's name, and a subchapter fade hands over to the first chapter.
#include "engine/base/Log.h"
#include "engine/ui/InputField.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "reading/ScreenNodes.h"
#include "reading/UIBookInfo.h"
#include "story/AInstruction.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/ScriptText.h"

#include <type_traits>

namespace {

constexpr const char* kGenderVariable = "General.Gender";
constexpr const char* kDefaultNameKey = "DefaultPlayerName";
constexpr const char* kFallbackName = "Hero";
// The picked portrait stands out by size alone: ChooseLookWithN gives it the first factor and
// every other frame of the step the second.
constexpr float kPickedScale = 0.71f;
constexpr float kOtherScale = 0.45f;

using screen_nodes::labelAt;
using screen_nodes::nodeOf;

// The screen's own bundles win over the book controller's. The result is null when neither is set,
// and callers treat that as a book with no look steps and a single default name.
const AJLinkerMeta* metaOf(const UIBookInfo& ui) {
    if (ui.BundlesC) return &ui.BundlesC->Meta;
    if (ui.BookC && ui.BookC->BundlesC) return &ui.BookC->BundlesC->GetMeta();
    return nullptr;
}

// The word becomes the middle of a localization key, so its spelling is part of the key: Hair
// gives "InBookChooseHairTitle".
const char* stepName(ChooseLookModeE mode) {
    switch (mode) {
    case ChooseLookModeE::Gender:
        return "Gender";
    case ChooseLookModeE::Race:
        return "Race";
    case ChooseLookModeE::Hair:
        return "Hair";
    case ChooseLookModeE::Clothes:
        return "Clothes";
    case ChooseLookModeE::None:
        break;
    }
    return "";
}

// A null meta means that no step exists. ShowChooseYourLook relies on this: once the test has
// passed, it uses meta without another null check.
bool bookHasStep(const AJLinkerMeta* meta, ChooseLookModeE mode) {
    if (!meta) return false;
    switch (mode) {
    case ChooseLookModeE::Gender:
        return meta->MainHeroHasDifferentGenders;
    case ChooseLookModeE::Race:
        return !meta->RacesList.empty();
    case ChooseLookModeE::Hair:
        return meta->CustomHairCount != 0;
    case ChooseLookModeE::Clothes:
        return meta->CustomClothesCount != 0;
    case ChooseLookModeE::None:
        break;
    }
    return false;
}

// Portraits offered by a step: the gender step has two, the others three.
size_t framesOf(ChooseLookModeE mode) {
    return mode == ChooseLookModeE::Gender ? 2 : 3;
}

void setRestartButton(BookController* bc, bool on) {
    if (bc)
        if (engine::Object* button = bc->restartButton.get()) button->setActive(on);
}

} // namespace

// ---- Entering the intro

void UIBookInfo::InitIntroMode() {
    // Answered by the unlock in FinishIntroMode. The divider takes and releases a lock of its own.
    LockEscapeHandler();
    HideAllWindows();
    if (engine::Object* box = nodeOf(wrapperBox))
        if (engine::Object* textRoot = box->findChild("Root")) textRoot->setActive(false);
    // Portraits and the tap area go; the dialogue view brings them back with each fragment.
    if (engine::Object* topRoot = RootTF ? RootTF->findPath("TopAndCharacter/Root") : nullptr) {
        for (size_t i = 0; i < topRoot->childCount(); ++i) {
            engine::Object* part = topRoot->child(i);
            part->setActive(part->name() == "LocationBackground");
        }
    }
    // With the intro flag set, ChangleLocation returns right after swapping the background, so it
    // starts no pause and leaves the first-location flag for the first real change.
    ChangleLocation(BookC ? BookC->GetIntroLocation() : std::string(), true);
}

// ---- Look chooser

void UIBookInfo::ShowChooseYourLook(ChooseLookModeE mode) {
    // Stored before the step is tested, because AcceptChoosingLook works out the next step from
    // this field. Stored later, a step that the book lacks would lead back to itself without end.
    ChooseLookMode = mode;
    const AJLinkerMeta* meta = metaOf(*this);
    if (!bookHasStep(meta, mode)) {
        AcceptChoosingLook();
        return;
    }
    engine::Object* window = ChooseYourLookTF.get();
    if (!window) {
        // A screen without the window passes each step the same way and ends up at the name entry,
        // so the intro still goes on.
        engine::log::error("ShowChooseYourLook: the screen has no \"ChooseYourLook\" window");
        AcceptChoosingLook();
        return;
    }
    if (engine::TextElement* title = labelAt(window, "TextBlock/Text")) {
        title->setText(Localiz::G(std::string("InBookChoose") + stepName(mode) + "Title"));
        title->setWrap(false);
    }
    if (engine::TextElement* caption = labelAt(window, "AcceptButton/Text"))
        caption->setText(Localiz::G("InBookChooseLookAcceptButton"));
    window->setActiveRecursively(true);
    setRestartButton(BookC, false);

    // The hero is the first character whose atlas name is "Main". If there is none, the portraits
    // keep what they show, but the step still works and can be accepted.
    const AJMetaCharacterData* hero = nullptr;
    for (const AJMetaCharacterData& ch : meta->Characters)
        if (ch.BaseNameInAtlas == "Main") {
            hero = &ch;
            break;
        }
    const size_t k = framesOf(mode);
    for (size_t i = 0; i < k && i < ChooseLookPentagons.size(); ++i) {
        engine::Object* frame = ChooseLookPentagons[i].get();
        engine::Object* portrait = frame ? frame->findChild("Character") : nullptr;
        if (!portrait || !hero) continue;
        // The frame's index is also the number that ChooseLookWithN compares with the pick, so the
        // portraits must be built in the order of the choices.
        std::vector<SpritePtr> layers =
            BuildCharacterSpritesList_WithBugTracer(*hero, "Standart", static_cast<int>(i), false);
        FillChPentagon(portrait, layers, false);
    }
    // The gender step has two portraits, so the third frame's box is hidden, and shown again for
    // the other steps. This comes after the window's recursive activation, which covers its
    // children too.
    if (ChooseLookPentagons.size() > 2)
        if (engine::Object* third = ChooseLookPentagons[2].get())
            if (engine::Object* box = third->parent()) box->setActive(mode != ChooseLookModeE::Gender);
    // Option 0 is picked in advance, so accepting without a tap stores a definite choice and the
    // frames start at the right sizes.
    ChooseLookWithN(0);
}

// Stores the pick for the current step and resizes the step's frames. With n = 1 in the race step,
// frame 1 gets 0.71 and frames 0 and 2 get 0.45.
void UIBookInfo::ChooseLookWithN(int n) {
    switch (ChooseLookMode) {
    case ChooseLookModeE::Gender:
        LookChoosedGender = n;
        // The gender goes to the story variable at once; FinishIntroMode later saves it together
        // with the other three picks.
        SetGenderVariable(n);
        break;
    case ChooseLookModeE::Race:
        LookChoosedRace = n;
        break;
    case ChooseLookModeE::Hair:
        LookChoosedHair = n;
        break;
    case ChooseLookModeE::Clothes:
        LookChoosedClothes = n;
        break;
    case ChooseLookModeE::None:
        return; // a stray pick outside the chooser
    }
    const size_t k = framesOf(ChooseLookMode);
    for (size_t i = 0; i < k && i < ChooseLookPentagons.size(); ++i) {
        engine::Object* frame = ChooseLookPentagons[i].get();
        if (!frame) continue;
        const float s = static_cast<int>(i) == n ? kPickedScale : kOtherScale;
        // The negative x mirrors the frame horizontally; its size is the same on each axis.
        frame->setLocalScale(engine::Vec3{-s, s, s});
    }
}

// Steps forward by adding one to the enum value, so the steps must stay consecutive with Clothes
// last. It serves accepted steps and passed ones alike: after Race it tries Hair, and after
// Clothes it closes the chooser and asks for the name.
void UIBookInfo::AcceptChoosingLook() {
    const int next = static_cast<int>(ChooseLookMode) + 1;
    if (next <= static_cast<int>(ChooseLookModeE::Clothes)) {
        ShowChooseYourLook(static_cast<ChooseLookModeE>(next));
        return;
    }
    if (engine::Object* window = ChooseYourLookTF.get()) window->setActiveRecursively(false);
    // The name window switches this button off again when it opens, so it stays on only if that
    // window is missing.
    setRestartButton(BookC, true);
    ShowTypeYourNameWindow();
}

// Sets all four picks without the chooser. They are plain ints, so a swapped pair would compile
// unnoticed; SaveCustomizationChoicee takes them in this same order.
void UIBookInfo::SetCustmizationChoices(int hair, int clothes, int race, int gender) {
    LookChoosedHair = hair;
    LookChoosedClothes = clothes;
    LookChoosedRace = race;
    LookChoosedGender = gender;
    SetGenderVariable(gender);
}

void UIBookInfo::SetGenderVariable(int gender) {
    const AJLinkerMeta* meta = metaOf(*this);
    // A book with a single hero gender never gets this variable written from here.
    if (!BookC || !meta || !meta->MainHeroHasDifferentGenders) return;
    AInstruction set;
    set.Variable = kGenderVariable;
    set.Value = gender;
    set.ActionType = DInstuctionAction::Equal;
    BookC->FlowPlayer.ApplyInstruction(set);
}

// ---- Name entry

std::string UIBookInfo::DefaultPlayerName() const {
    std::string text;
    // The bundle is asked only when the controller has no book lookup, not when the lookup gives
    // an empty text.
    if (LocalizController::Instance && LocalizController::Instance->bookStringLookup)
        text = LocalizController::Instance->GetBookLocalizString(kDefaultNameKey);
    else if (BookC && BookC->BundlesC)
        text = BookC->BundlesC->GetBookLocalizString(kDefaultNameKey);
    text = storytext::trim(text);
    if (text.empty()) return kFallbackName;
    const AJLinkerMeta* meta = metaOf(*this);
    if (!meta || !meta->MainHeroHasDifferentGenders || LookChoosedGender < 0) return text;
    // One name per gender, comma-separated.
    size_t begin = 0;
    // Skips one comma per gender number. For "Alex, Maria", gender 0 takes "Alex"; gender 1 starts
    // after the comma and gives "Maria" once trimmed. With fewer names than genders the whole text
    // is returned.
    for (int part = 0; part < LookChoosedGender; ++part) {
        begin = text.find(',', begin);
        if (begin == std::string::npos) return text;
        ++begin;
    }
    const size_t end = text.find(',', begin);
    std::string name =
        storytext::trim(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    // An empty entry, such as the second one in "Alex,", also gives the fallback name.
    return name.empty() ? kFallbackName : name;
}

void UIBookInfo::ShowTypeYourNameWindow() {
    engine::Object* window = TypeYourNameTF.get();
    if (!window) {
        // Nothing to type into: the hero keeps the default name.
        engine::log::error("ShowTypeYourNameWindow: the screen has no \"TypeYourName\" window");
        if (BookC) BookC->SavePlayerName(DefaultPlayerName());
        ShowSubchapterDivider([this] { FinishIntroMode(); });
        return;
    }
    window->setActiveRecursively(true);
    setRestartButton(BookC, false);
    if (engine::TextElement* title = labelAt(window, "InputParent/TypeNameLabel"))
        title->setText(Localiz::G("InBookTypeNameTitle"));
    if (engine::TextElement* caption = labelAt(window, "AcceptButton/Text"))
        caption->setText(Localiz::G("InBookTypeNameAcceptButton"));
    engine::Object* field = window->findPath("InputParent/InputField");
    if (engine::TextElement* typed = labelAt(field, "Text")) typed->setRichText(false); // shown as typed
    // The default depends on the gender picked before, and it is the same name that
    // AcceptNameHandler saves for an empty field.
    if (engine::TextElement* placeholder = labelAt(field, "Placeholder"))
        placeholder->setText(DefaultPlayerName());
}

void UIBookInfo::AcceptNameHandler() {
    engine::Object* window = TypeYourNameTF.get();
    engine::Object* fieldNode = window ? window->findPath("InputParent/InputField") : nullptr;
    engine::InputField* field = fieldNode ? fieldNode->getComponent<engine::InputField>() : nullptr;
    std::string name = field ? field->text() : std::string();
    if (name.empty()) name = DefaultPlayerName();
    if (BookC) BookC->SavePlayerName(name);
    if (window) window->setActiveRecursively(false);
    setRestartButton(BookC, true);
    // The fade to black takes 1 / 1.7, about 0.6 seconds, and then runs the handler. It is kept in
    // a member of this object until then.
    ShowSubchapterDivider([this] { FinishIntroMode(); });
}

// ---- End of the intro, at full black

void UIBookInfo::FinishIntroMode() {
    UnlockEscapeHandler();
    // All four values are saved, also those of steps the book lacks, which keep what they held
    // before the chooser.
    if (BookC)
        BookC->SaveCustomizationChoicee(LookChoosedHair, LookChoosedClothes, LookChoosedRace,
                                        LookChoosedGender);
    if (engine::Object* topRoot = RootTF ? RootTF->findPath("TopAndCharacter/Root") : nullptr)
        topRoot->setActive(true);
    if (engine::Object* box = nodeOf(wrapperBox))
        if (engine::Object* textRoot = box->findChild("Root")) textRoot->setActive(true);
    if (engine::Object* pattern = nodeOf(IncreaseResBlockPattern)) pattern->setActive(false);
    HideConsequencesBlock();
    // From here on ChooseLookWithN ignores picks, so a late tap cannot change the saved look.
    ChooseLookMode = ChooseLookModeE::None;
    // Comes last, so the controller takes over a screen whose text and portrait roots are active
    // again and whose chooser is closed.
    if (BookC) BookC->FinishIntroMode();
}
