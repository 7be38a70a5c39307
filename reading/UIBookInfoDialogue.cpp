// The dialogue view of the reading screen: who speaks, the layered portrait in its emotion
// frame, the speaker's name, the text plate sized by the text, and the pause on a new speaker.
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/TextUtil.h"
#include "engine/core/Engine.h"
#include "engine/ui/SpriteLayer.h"
#include "engine/ui/TextLayout.h"
#include "foundation/Localiz.h"
#include "reading/AnimHelper.h"
#include "reading/UIBookInfo.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/BundlesController.h"

#include <algorithm>

namespace {

// Length given to the empty animation that ShowDialogueStep runs when the speaker changes. The
// teller, a repeated speaker and a working AI reader skip it.
constexpr float kSpeakerChangePause = 0.3f;

// Switches the object's own flag only, while setTreeOn also reaches everything below it. Both
// ignore null, so views can lack a block without checks at the call sites.
void setOn(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}
void setTreeOn(engine::Object* o, bool on) {
    if (o) o->setActiveRecursively(on);
}
void setTreeOn(const engine::Ref<engine::Object>& o, bool on) {
    setTreeOn(o.get(), on);
}

// The result becomes part of a sprite name, such as "Emotions_Angry", so the spelling has to match
// the atlas. "Standart" covers the remaining emotions and is also the face that
// BuildCharacterSpritesList falls back to.
const char* emotionName(EChEmotion e) {
    switch (e) {
    case EChEmotion::Angry: return "Angry";
    case EChEmotion::Happy: return "Happy";
    case EChEmotion::Sad: return "Sad";
    case EChEmotion::Surprised: return "Surprised";
    default: return "Standart";
    }
}

// Speaker names carry numbers and hyphens that tell versions apart ("Anna-2").
std::string cleanName(const std::string& name) {
    // Works byte by byte: only ASCII digits and hyphens are dropped, and the bytes of multi-byte
    // UTF-8 letters never match them. "Anna-2" becomes "Anna", but spaces stay, so "Guard 2" keeps
    // its trailing space.
    std::string out;
    for (char c : name)
        if (c != '-' && (c < '0' || c > '9')) out += c;
    return out;
}

// While this is true, fragments appear at once: no pause on a new speaker and no typing of the
// text.
bool aiWorking() {
    return AIReader::IsWorking();
}

// Index of the text plate for a text: the first limit whose bound passes the length.
int pickPlate(const std::string& text, const AJLinkerMeta& meta, bool notice) {
    // Index 3 is the huge plate. The caller lowers it to the last plate present when the block has
    // no huge one.
    if (notice) return 3;
    // The text arrives after PaintFirstLetter, so its length includes colour tags when painting is
    // on, and a fixed 22 is taken off for them. The sum is signed because a short text can go
    // below zero, which an unsigned length would turn into a huge number.
    long length = long(engine::text::utf16Length(text)) - (meta.UIPaintFirstLetterInRedException ? 22 : 0);
    const float factor = engine::text::contains(meta.UniqueID, "Zozizoze_") ? 0.9f : 0.8f;
    // The first match wins, so the limits need to rise for the later plates to be reachable. With
    // a limit of 100 and factor 0.8 the bound is 80: a length of 79 takes this plate, a length of
    // 80 moves on to the next.
    for (size_t i = 0; i < meta.UITextPlateLimits.size(); ++i) {
        const float bound = float(meta.UITextPlateLimits[i]) * factor;
        if (long(engine::number::roundHalfEven(bound)) > length) return int(i);
    }
    return 3;
}

} // namespace

// Falls back to a default-built meta while no bundles are set, so callers read fields without a
// null check. The reference points into BundlesC when there is one, so it should not be kept
// beyond that object's life.
const AJLinkerMeta& UIBookInfo::BookMeta() const {
    static const AJLinkerMeta none;
    return BundlesC ? BundlesC->Meta : none;
}

// Turns "Hello" into "<color=#e85959>H</color>ello" when the book asks for it. Texts under two
// UTF-16 units come back unchanged, which also covers the empty text.
std::string UIBookInfo::PaintFirstLetter(const std::string& s) const {
    if (!BookMeta().UIPaintFirstLetterInRedException || engine::text::utf16Length(s) < 2) return s;
    size_t pos = 0;
    char32_t cp = 0;
    engine::text::nextCodePoint(s, pos, cp); // the whole first letter, never half of a pair
    return "<color=#e85959>" + s.substr(0, pos) + "</color>" + s.substr(pos);
}

void UIBookInfo::ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                                      EChEmotion emotion, const std::string& text, bool choice) {
    ShowDialogueFragment(name, character, emotion, text, choice, nullptr);
}

// Decides when a fragment may appear. During a location change it is parked until the timer runs
// out; otherwise ShowDialogueStep runs straight away.
void UIBookInfo::ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character,
                                      EChEmotion emotion, const std::string& text, bool choice,
                                      std::function<void()> endHandler) {
    if (SpeakerChangeAnimation) {
        SpeakerChangeAnimation.stop();
        WhildeBuildingDialogFrag = false; // the old pause will not finish
    }
    // Captures copies, not references, because the step may run long after the caller's arguments
    // are gone.
    auto show = [this, name, character, emotion, text, choice, endHandler] {
        ShowDialogueStep(name, character, emotion, text, choice, endHandler);
    };
    if (ChangeLocationTimer > 0) {
        engine::log::info("ChangeLocationTimer > 0f");
        // There is one waiting slot. A second fragment asked for during the wait replaces the
        // first, and the first one's end handler is then never called from here.
        if (ChangeLocationWaitingCor) ChangeLocationWaitingCor.stop();
        ChangeLocationWaitingAct = show;
        // The extra 0.1 makes the wait outlast the timer, which update() counts down frame by
        // frame.
        ChangeLocationWaitingCor = delay(ChangeLocationTimer + 0.1, [this] {
            // The slot is emptied before the call, because the action can reach an end handler
            // that asks for another fragment. Clearing afterwards would wipe out what that handler
            // had just stored.
            auto act = std::move(ChangeLocationWaitingAct);
            ChangeLocationWaitingAct = nullptr;
            if (act) act();
        });
        return;
    }
    show();
}

// Sorts the speaker into teller, main hero or second character, puts up the portrait at once and
// leaves the text blocks to ShowDialogueBlocks, either now or after the pause.
void UIBookInfo::ShowDialogueStep(const std::string& name, const AJMetaCharacterData& character, EChEmotion emotion,
                                  const std::string& text, bool choice, std::function<void()> endHandler) {
    ShownFragment f;
    f.choice = choice;
    f.teller = character.BaseNameInAtlas == "Teller";
    // Without a book controller the hero is recognised by the name "Main". The teller test comes
    // first, so a fragment is never both.
    f.mainHero = !f.teller && character.BaseNameInAtlas == (BookC ? BookC->GetMainPersonID() : "Main");
    f.tellerChoice = f.teller && choice;
    f.name = cleanName(name);
    f.text = text;
    f.endHandler = std::move(endHandler);

    // The three text blocks go dark here so that the previous speaker's words don't stay up beside
    // the new portrait during the pause. ShowDialogueBlocks turns the right one back on.
    setOn(ContinueHandlerWrapper, true);
    setOn(MainHeroBlockTF, false);
    setOn(SecondHeroBlockTF, false);
    setOn(TellerBlockTF, false);
    setTreeOn(MainCharacterRoot, f.mainHero);
    setTreeOn(SecondCharacterRoot, f.second());

    if (!f.teller) {
        auto& frame = f.mainHero ? MainCharacterEmHex : SecondCharacterEmHex;
        // The enum value is the index into the frame sprites. An emotion beyond the list leaves
        // the frame as it was.
        const size_t e = size_t(emotion);
        if (frame && e < EmotionHexagons.size()) frame->setSprite(EmotionHexagons[e]);
        // A look of -1 means no look is being previewed, so the clothes come from the story's own
        // variable.
        auto sprites = BuildCharacterSpritesList_WithBugTracer(character, emotionName(emotion), -1, false);
        FillChPentagon((f.mainHero ? MainCharacterSpriteRoot : SecondCharacterSpriteRoot).get(), sprites, false);
        // Only sets where the background should drift to; UpdateDynamicLocation moves it there
        // over the next frames.
        SetDynamicLocationBaseOffset(f.mainHero);
    }

    // Has to be read before CurChID is overwritten on the next line, or every speaker would count
    // as the same one.
    const bool sameSpeaker = CurChID == character.BaseNameInAtlas;
    CurChID = character.BaseNameInAtlas;
    if (f.teller || sameSpeaker || aiWorking()) {
        SpeakerChangeAnimation = {};
        // Nothing is left to finish early on this path, so the handler of an earlier pause is
        // dropped with it.
        FinalizeBuildingDialogFrag = nullptr;
        ShowDialogueBlocks(f);
        return;
    }
    WhildeBuildingDialogFrag = true;
    // Keeps its own copy of the fragment, so the blocks can be put up without waiting for the
    // pause to end.
    FinalizeBuildingDialogFrag = [this, f] { ShowDialogueBlocks(f); };
    // A step that draws nothing; only its duration matters.
    std::vector<RT_UIAnimComb> pause{RT_UIAnimComb([](float) {}, 0, kSpeakerChangePause)};
    SpeakerChangeAnimation = startRoutine(AnimHelper::PlanAnimCombination(std::move(pause), [this, f] {
        ShowDialogueBlocks(f);
        // Cleared after the blocks are up, so an end handler called from ShowDialogueBlocks still
        // sees the flag set.
        WhildeBuildingDialogFrag = false;
    }));
}

// Puts up the block for the speaker, fills its text and name, then tells the listeners and places
// the hero block. It runs directly for a speaker who goes on talking and after the pause for a new
// one.
void UIBookInfo::ShowDialogueBlocks(const ShownFragment& f) {
    // The teller has no choice block of its own, so a teller's choice borrows the main hero's.
    const bool mainChoice = f.tellerChoice || (f.mainHero && f.choice);
    // The recursive switch on the whole hero block comes first, so that the narrower switches
    // after it have the last word on text, choice and card.
    setTreeOn(MainHeroBlockTF, f.tellerChoice || f.mainHero);
    setTreeOn(MainHeroTextBlockTF, f.mainHero && !f.choice);
    setTreeOn(MainHeroChoiceBlockTF, mainChoice);
    setTreeOn(CardBackObject, false);
    setTreeOn(SecondHeroBlockTF, f.second());
    setTreeOn(TellerBlockTF, f.teller && !f.tellerChoice);

    // Old tags are removed before the first letter is painted. The other way round, the second
    // replacement would strip the closing tag that PaintFirstLetter had just added.
    std::string text = engine::text::replaceAll(f.text, "<color=#ff351aff>", "");
    text = PaintFirstLetter(engine::text::replaceAll(text, "</color>", ""));

    bool notice = false;
    // The notice is used up by one fragment. A choice neither shows nor clears it, so it waits for
    // the next fragment that isn't a choice.
    if (ApplyKarmaNoticeToNextDialogFrag && !f.choice) {
        ApplyKarmaNoticeToNextDialogFrag = false;
        notice = true;
    }

    bool isCard = false;
    if (f.teller && !f.tellerChoice) {
        FillFlexibleTextBlock(text, TellerTextLabel.get(), TellerBlockTF.get(), notice);
    } else if (f.mainHero || f.tellerChoice) {
        if (f.choice) {
            if (MainHeroChoiceTextLabel) {
                // Choice text is set whole, without typing or plate picking;
                // CheckAndSetChoisePosition later fits the block to its height.
                MainHeroChoiceTextLabel->setText(text);
                if (BookMeta().UITextBlockFontSize > 0)
                    MainHeroChoiceTextLabel->setFontSize(float(BookMeta().UITextBlockFontSize));
            }
            engine::Object* label = MainHeroChoiceTextLabel ? &MainHeroChoiceTextLabel->object() : nullptr;
            // A choice with no text is shown as a card: the card back replaces the label, and the
            // hero's portrait, already turned on by ShowDialogueStep, is hidden again.
            if (text.empty()) {
                setTreeOn(CardBackObject, true);
                setOn(label, false);
                if (label) setOn(label->parent(), false);
                setTreeOn(MainCharacterRoot, false);
                isCard = true;
            } else {
                setTreeOn(CardBackObject, false);
                setOn(label, true);
                if (label) setOn(label->parent(), true);
            }
        } else {
            engine::Object* plates = MainHeroTextBlockTF ? MainHeroTextBlockTF->findChild("Backgrounds") : nullptr;
            FillFlexibleTextBlock(text, MainHeroSimpleTextLabel.get(), plates, notice);
        }
        if (MainHeroNameLabel) {
            // A teller's choice sits in the hero's block but isn't the hero speaking, so the name
            // plate is hidden; a card has no name either.
            if (f.tellerChoice || text.empty())
                setOn(MainHeroNameLabel->object().parent(), false);
            else
                MainHeroNameLabel->setText(PaintFirstLetter(f.name));
        }
    } else {
        if (SecondHeroNameLabel) SecondHeroNameLabel->setText(PaintFirstLetter(f.name));
        engine::Object* plates = SecondHeroBlockTF ? SecondHeroBlockTF->findChild("Backgrounds") : nullptr;
        FillFlexibleTextBlock(text, SecondHeroTextLabel.get(), plates, notice);
    }

    // The end handler runs before the reader is told and before the block is placed. The reader
    // hears only of fragments that aren't choices.
    if (f.endHandler) f.endHandler();
    if (!f.choice && AIReader::instance) AIReader::instance->DFHasBeenShownHandler();
    ShiftMainHeroRolBlocPosition(isCard);
}

// Changes visibility only. CurChID is kept, so if the same character speaks next, there is no
// speaker pause.
void UIBookInfo::HideDialogueFragments() {
    setOn(ContinueHandlerWrapper, false);
    setOn(MainHeroBlockTF, false);
    setOn(SecondHeroBlockTF, false);
    setOn(TellerBlockTF, false);
    setTreeOn(MainCharacterRoot, false);
    setTreeOn(SecondCharacterRoot, false);
}

// One flag, not a counter: several calls before the next fragment still give one notice.
void UIBookInfo::SetNextDFragKarmaNotice() {
    ApplyKarmaNoticeToNextDialogFrag = true;
}

// Starts the text in the label, then picks a plate by the text's length and fits the label to it.
// Without a label nothing is done beyond stopping the old typing; without plates the text still
// appears.
void UIBookInfo::FillFlexibleTextBlock(const std::string& text, engine::TextElement* label,
                                       engine::Object* platesParent, bool karmaNotice) {
    // All blocks share one typing routine, so the previous one is stopped first, or it would keep
    // writing beside the new one.
    if (CurrentTextType) CurrentTextType.stop();
    if (!label) return;
    const AJLinkerMeta& meta = BookMeta();
    if (meta.UITextBlockFontSize > 0) label->setFontSize(float(meta.UITextBlockFontSize));
    label->setRichText(true); // the typing hides the rest of the text in a colour tag

    const std::string noticeText = karmaNotice ? Localiz::G("ReputationAffectExplanation") + "\n\n" : "";
    engine::Ref<engine::TextElement> labelRef(label);
    // Stored before typing starts so that the whole text can be set early. It holds its own label
    // reference and copies of the strings, since it can be called after this method has returned.
    FinalizeTextTyping = [labelRef, noticeText, text] {
        if (labelRef) labelRef->setText(noticeText + text);
    };
    if (aiWorking())
        FinalizeTextTyping();
    else
        CurrentTextType = startRoutine(PlayText(labelRef, text, noticeText));

    if (!platesParent) return;
    // The order matches the indexes from pickPlate. A missing plate among the first three keeps
    // its slot as null, so the others don't shift.
    std::vector<engine::Object*> plates{platesParent->findChild("BackgroundSmall"),
                                        platesParent->findChild("BackgroundMedium"),
                                        platesParent->findChild("BackgroundBig")};
    if (engine::Object* huge = platesParent->findChild("BackgroundHuge")) plates.push_back(huge);
    // Without a huge plate the list has three entries, so a pick of 3 becomes 2, the big one.
    const int pick = std::min(pickPlate(text, meta, karmaNotice), int(plates.size()) - 1);
    for (size_t i = 0; i < plates.size(); ++i)
        if (plates[i]) plates[i]->setActive(int(i) == pick);
    engine::Object* plate = plates[size_t(pick)];
    if (!plate) return;

    // The label takes the plate's place and height, less the book's plate offset.
    engine::Object& lo = label->object();
    // The plate and the label can have different parents, so the plate's origin goes to world
    // space and back into the space of the label's parent. If that matrix can't be inverted, the
    // world position is used as it is.
    engine::Transform2D parentWorld = lo.parent() ? engine::worldMatrixOf(*lo.parent()) : engine::Transform2D{};
    engine::Vec2 at = engine::worldMatrixOf(*plate).apply(engine::Vec2{0, 0});
    if (auto inv = parentWorld.inverse()) at = inv->apply(at);
    // The offset comes off the height in full and moves the label by half. A plate 200 high with
    // offset 20 gives a label 180 high moved by 10, so with centred pivots one edge still meets
    // the plate's and the whole gap lies at the other.
    at.y += float(meta.UITextPlateOffset) * 0.5f;
    engine::RectTransform(lo).setLocalPosition(at);
    lo.setSizeDelta({lo.rect().sizeDelta.x, plate->rect().sizeDelta.y - float(meta.UITextPlateOffset)});
    label->setAlignment(engine::text_align::Middle | engine::text_align::Center);
}

// Logs which character and emotion failed, then rethrows the same exception, so the caller still
// has to deal with it.
std::vector<SpritePtr> UIBookInfo::BuildCharacterSpritesList_WithBugTracer(const AJMetaCharacterData& ch,
                                                                          const std::string& emotion, int lookN,
                                                                          bool wardrobeMode) {
    try {
        return BuildCharacterSpritesList(ch, emotion, lookN, wardrobeMode);
    } catch (const std::exception& e) {
        engine::log::error("BuildCharacterSpritesList " + ch.BaseNameInAtlas + " " + emotion + ": " + e.what());
        throw;
    }
}

std::vector<std::string> UIBookInfo::GetClothesNames(const std::string& ch, int lookN) const {
    const AJLinkerMeta& meta = BookMeta();
    std::vector<std::string> names = meta.ClothesSpriteNames;
    // A list of one name or none counts as unset. This also guarantees that names[0] exists for
    // the replacements below.
    if (names.size() <= 1) names = {"0", "1", "2", "3", "4"};
    if (meta.CustomClothesCount > 0 && ch == "Main") {
        if (engine::text::contains(BookID, "Zozizoze_")) {
            // Names count from one and looks from zero: look 1 gives "Standart2", and entry 3
            // becomes "Standart2_Blood". With -1 the look already chosen is used.
            const int n = lookN != -1 ? lookN : LookChoosedClothes;
            names[0] = "Standart" + std::to_string(n + 1);
            if (names.size() > 3) names[3] = names[0] + "_Blood";
        } else if (lookN != -1) {
            names[0] = std::to_string(lookN);
        }
    }
    return names;
}

// Returns the layers from back to front; FillChPentagon takes depth from the position in this
// list. Each layer is a part name such as "Base" or "Hair1" joined to a common prefix.
std::vector<SpritePtr> UIBookInfo::BuildCharacterSpritesList(const AJMetaCharacterData& ch, const std::string& emotion,
                                                             int lookN, bool wardrobeMode) {
    std::vector<SpritePtr> sprites;
    if (!BundlesC) return sprites;
    const BundlesController& bundles = *BundlesC;
    const AJLinkerMeta& meta = BookMeta();
    const std::string& base = ch.BaseNameInAtlas;
    // These characters are a single finished sprite, looked up by the bare name without the book's
    // prefix.
    if (engine::text::contains(base, "Sec_")) {
        sprites.push_back(bundles.GetCharacterSprite(base));
        return sprites;
    }

    const bool earlyHairBook = std::find(EarlyHairBooks.begin(), EarlyHairBooks.end(), BookID) != EarlyHairBooks.end();
    int clothes = 0;
    if (lookN == -1) {
        const std::string var = "Clothes." + ch.ClothesVariableName;
        if (BookC && BookC->FlowPlayer.IsGlobalVariableExist(var)) {
            clothes = BookC->FlowPlayer.GetVariableValueByName(var);
            engine::log::info(" _ch_cloth_var_name value = " + std::to_string(clothes));
        }
    } else if (!EarlyHairBooks.empty() && BookID == EarlyHairBooks.front()) {
        clothes = 2;
    }
    if (wardrobeMode && lookN != -1) clothes = lookN;
    // While hair is being chosen, outfit 0 would hide it under the hat, so outfit 1 is worn
    // instead.
    if (FirstClothesOfMHIsWithHat && ChooseLookMode == ChooseLookModeE::Hair) clothes = 1;
    const std::vector<std::string> clothesNames =
        GetClothesNames(base, lookN != -1 && ChooseLookMode == ChooseLookModeE::Clothes ? lookN : -1);

    const bool hero = base == "Main";
    std::string name = base, race;
    if (hero) {
        if (BookC && BookC->IsChooseRacesActive()) {
            const int n = ChooseLookMode == ChooseLookModeE::Race ? lookN : LookChoosedRace;
            const auto races = BookC->GetRacesList();
            // An index outside the list leaves the race empty, and the layer names then carry no
            // race part.
            if (n >= 0 && size_t(n) < races.size()) race = races[size_t(n)];
            if (!race.empty()) race += "_";
        }
        if (meta.MainHeroHasDifferentGenders) {
            const int gender = ChooseLookMode == ChooseLookModeE::Gender ? lookN : LookChoosedGender;
            // Zero is male and any other value is female.
            name = gender != 0 ? "MainFemale" : "MainMale";
        }
    }
    const std::string prefix = meta.SpritePrefix + name + "_";

    // A clothes number outside the names finds nothing rather than failing the portrait.
    auto clothesAt = [&](int n) {
        if (n < 0 || size_t(n) >= clothesNames.size()) return std::string();
        return bundles.IsCharacterClothesExist(prefix, n, clothesNames);
    };
    // Reads clothes by reference at the moment of the call. Early hair books call it before the
    // search for existing clothes, the others after it, so only the latter see an outfit changed
    // by that search. Numbered hair counts from one: hair 0 is "Hair1".
    auto hairLayer = [&]() -> std::optional<std::string> {
        if (!hero) return std::nullopt;
        if (meta.CustomHairCount <= 0)
            return meta.MainHeroHasSplittedHairSprite ? std::optional<std::string>(race + "Hair") : std::nullopt;
        int hair = 0;
        if (ChooseLookMode == ChooseLookModeE::Hair)
            hair = lookN;
        else if (clothes == 0 && FirstClothesOfMHIsWithHat)
            return std::nullopt;
        else
            hair = LookChoosedHair;
        return race + "Hair" + std::to_string(hair + 1);
    };

    std::vector<std::string> layers{race + "Base"};
    // In these books hair lies directly on the base, under face and clothes; in the others it is
    // added after the clothes.
    if (earlyHairBook)
        if (auto hair = hairLayer()) layers.push_back(*hair);
    const std::string face = race + "Emotions_" + emotion;
    // A missing emotion falls back to the standard face, which is not checked in turn.
    layers.push_back(bundles.IsCharacterSpriteExist(prefix + face) ? face : race + "Emotions_Standart");

    std::string cloth;
    // Here the number itself is the layer name, with no check that the sprite exists, so the
    // search below is skipped.
    if (wardrobeMode || (hero && meta.WardrobeEnabled))
        cloth = std::to_string(clothes);
    else
        cloth = clothesAt(clothes);
    if (cloth.empty()) {
        const int started = clothes;
        const int last = int(clothesNames.size()) - 1;
        // Chooses where the search starts. Variant 1 steps down one outfit, except that 2 goes to
        // 0; other variants start from 0.
        if (meta.UndefinedClothesFuncVariant == 1) {
            if (clothes > 0) clothes = clothes == 2 ? 0 : clothes - 1;
        } else {
            clothes = 0;
        }
        // Climbs until an outfit is found or the last name has been tried. In variant 1 a missing
        // outfit 3 of five tries 2, then 3, then 4.
        while (cloth.empty()) {
            cloth = clothesAt(clothes);
            if (!cloth.empty() || clothes >= last) break;
            ++clothes;
        }
        if (cloth.empty()) {
            if (meta.UndefinedClothesFuncVariant == 1)
                engine::log::error("clothes aren't exist");
            else
                engine::log::error("clothes aren't exist  " + prefix + " " + std::to_string(started));
        }
    }
    // If nothing was found, the portrait is built without a clothes layer.
    if (!cloth.empty()) layers.push_back(cloth);
    if (!earlyHairBook)
        if (auto hair = hairLayer()) layers.push_back(*hair);
    // Uses the outfit after the search, so a missing outfit that fell back to 0 can still show the
    // weapon.
    if (meta.ExceptionsWeaponLayer && (clothes == 0 || clothes == 2) && bundles.IsCharacterSpriteExist(prefix + "Weapon"))
        layers.push_back("Weapon");

    for (const std::string& layer : layers)
        sprites.push_back(bundles.GetCharacterSprite(prefix + layer));
    return sprites;
}

void UIBookInfo::FillChPentagon(engine::Object* chRoot, const std::vector<SpritePtr>& sprites, bool wardrobeMode) {
    if (!chRoot) return;
    engine::Engine& engine = chRoot->engine();
    for (size_t i = 0; i < chRoot->childCount(); ++i)
        engine.destroy(*chRoot->child(i));
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpritePtr& sprite = sprites[i];
        // A null sprite still gets its object, so each layer's depth and order follow its place in
        // the list.
        engine::Object& layer = engine.createObject(sprite ? sprite->name : std::string(), chRoot);
        engine::RectTransform(layer).setLocalPosition({ChStansartLP.x, ChStansartLP.y});
        // Layers sit one unit apart: -2, -3, -4 and so on.
        layer.setLocalZ(-2.f - float(i));
        layer.setLocalScale(ChStansartLS);
        auto& drawn = layer.addComponent<engine::SpriteLayer>();
        drawn.setSprite(sprite);
        // Choosing a look counts orders from 2 and the plain wardrobe from 5. In the story neither
        // applies, and the component keeps its own default order.
        if (ChooseLookMode != ChooseLookModeE::None)
            drawn.setSortingOrder(int(i) + 2);
        else if (wardrobeMode)
            drawn.setSortingOrder(int(i) + 5);
    }
}
