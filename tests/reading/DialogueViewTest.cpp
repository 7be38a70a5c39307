// The dialogue view: the text plate for a text, the portrait's layers, who speaks, and the
// pause on a new speaker.
#include "DialogueFixture.h"

#include "engine/base/Log.h"
#include "engine/ui/SpriteLayer.h"
#include "engine/ui/TextLayout.h"

#include <functional>
#include <string>
#include <vector>

using namespace dialoguetest;

namespace {

std::string repeat(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += unit;
    return out;
}

// Joins the names of the active plates, so two plates left on at once give a string that equals no
// expected name. The prefix leaves out other children, such as the teller's text, which lies
// beside its plates.
std::string activePlate(const Object& parent) {
    std::string out;
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->activeSelf() && parent.child(i)->name().starts_with("Background"))
            out += parent.child(i)->name();
    return out;
}

// A null sprite is written as "<null>", so a failed comparison shows it instead of crashing.
std::vector<std::string> names(const std::vector<SpritePtr>& sprites) {
    std::vector<std::string> out;
    for (const auto& s : sprites)
        out.push_back(s ? s->name : "<null>");
    return out;
}

// Each case fills a text block and reads which plate is left on. A text goes on the first plate
// whose bound is greater than its length, so a length equal to the bound moves on to the next
// plate. The bounds are smaller than the limits in Meta: a limit of 50 acts as 40.
TEST_F(DialogueTest, TextPlateIsPickedByTheLengthOfTheText) {
    struct Case {
        const char* what;
        std::vector<int> limits;
        std::string uniqueId;
        bool red;
        std::string text;
        bool notice;
        bool huge;
        const char* plate;
    };
    const std::string a39 = repeat("a", 39);
    // The cases come in pairs around a bound where they can. 39 two-byte letters take 78 bytes but
    // count 39 and stay small, while 20 emoji count 40 and do not. With the red first letter 61
    // counts as 61 - 22 = 39. The book id "Zozizoze_Mini" uses the factor 0.9, and a half goes to
    // the even number: 40.5 gives 40 and 31.5 gives 32.
    const Case cases[] = {
        {"39 units: under the bound 40", {50, 100, 150}, "", false, a39, false, true, "BackgroundSmall"},
        {"40 units: the medium plate", {50, 100, 150}, "", false, repeat("a", 40), false, true, "BackgroundMedium"},
        {"120 units: past every bound", {50, 100, 150}, "", false, repeat("a", 120), false, true, "BackgroundHuge"},
        {"any text with the notice", {50, 100, 150}, "", false, "Hi", true, true, "BackgroundHuge"},
        {"counted in UTF-16 units, not bytes", {50, 100, 150}, "", false, repeat("\xD0\xB4", 39), false, true,
         "BackgroundSmall"},
        {"a pair counts two", {50, 100, 150}, "", false, repeat("\xF0\x9F\x98\x80", 20), false, true,
         "BackgroundMedium"},
        {"red first letter: 22 units off", {50, 100, 150}, "", true, repeat("a", 61), false, true,
         "BackgroundSmall"},
        {"0.9: 45 gives 40 (40.5 to even)", {45, 100}, "Zozizoze_Mini", false, a39, false, true, "BackgroundSmall"},
        {"0.9: 45 gives 40, so 40 passes", {45, 100}, "Zozizoze_Mini", false, repeat("a", 40), false, true,
         "BackgroundMedium"},
        {"0.9: 35 gives 32 (31.5 to even)", {35, 100}, "Zozizoze_Mini", false, repeat("a", 31), false, true,
         "BackgroundSmall"},
        {"0.9: 35 gives 32, so 32 passes", {35, 100}, "Zozizoze_Mini", false, repeat("a", 32), false, true,
         "BackgroundMedium"},
        {"no huge plate: the last one present", {50, 100, 150}, "", false, repeat("a", 120), false, false,
         "BackgroundBig"},
        {"no limits at all", {}, "", false, "Hi", false, true, "BackgroundHuge"},
    };
    for (const Case& c : cases) {
        bundles->Meta.UITextPlateLimits = c.limits;
        bundles->Meta.UniqueID = c.uniqueId;
        bundles->Meta.UIPaintFirstLetterInRedException = c.red;
        // The second character's block is used for the case without a huge plate, because the
        // fixture gives it three plates.
        Object& plates = c.huge ? *screen->TellerBlockTF : node("Text/SecondRoleBlock/Backgrounds");
        TextElement* label = c.huge ? screen->TellerTextLabel.get() : screen->SecondHeroTextLabel.get();
        screen->FillFlexibleTextBlock(c.text, label, &plates, c.notice);
        EXPECT_EQ(activePlate(plates), c.plate) << c.what;
    }
}

TEST_F(DialogueTest, LabelTakesThePlatesPlaceAndHeightLessTheOffset) {
    bundles->Meta.UITextPlateOffset = 20;
    bundles->Meta.UITextBlockFontSize = 28;
    // 60 units lie past the first bound of 40 and fit the second, so the medium plate is the one
    // the label is fitted to.
    Object& plate = node("Text/TellerBlock/BackgroundMedium");
    plate.setAnchoredPosition({40, -300});
    TextElement& label = *screen->TellerTextLabel;
    label.object().setSizeDelta({500, 50});
    screen->FillFlexibleTextBlock(repeat("a", 60), &label, screen->TellerBlockTF.get(), false);

    Vec2 plateAt = worldMatrixOf(plate).apply(Vec2{0, 0});
    // The plate and the label are compared in world space, since matching local positions would
    // not prove that they meet on the screen.
    Vec2 labelAt = worldMatrixOf(label.object()).apply(Vec2{0, 0});
    EXPECT_FLOAT_EQ(labelAt.x, plateAt.x);
    // Half of the offset of 20 moves the label up by 10.
    EXPECT_FLOAT_EQ(labelAt.y, plateAt.y + 10);
    // The medium plate is 200 high, and 200 - 20 = 180. The label's width of 500 is kept.
    EXPECT_EQ(label.object().rect().sizeDelta, (Vec2{500, 180}));
    EXPECT_EQ(label.alignment(), text_align::Middle | text_align::Center);
    EXPECT_EQ(label.fontSize(), 28);
}

// The sprites are those that exist in the chapter, and the layers are the ones expected from them,
// bottom first. The setup changes the book's options and the look chosen so far.
struct PortraitCase {
    const char* what;
    std::string base;
    std::function<void(DialogueWorld&)> setup;
    std::vector<std::string> sprites;
    std::string emotion;
    std::vector<std::string> layers;
    // The look offered by the look chooser, or -1 when none is offered and the chosen look counts.
    int lookN = -1;
};

// One screen per case, each on its own engine, one at a time.
TEST(DialogueView, PortraitLayersBottomFirst) {
    // The order is what clothes are tried in: the first name that has a sprite is used, and
    // "Armor" is reached after "Casual" and "Dress".
    const std::vector<std::string> clothes{"Casual", "Dress", "Armor", "Rags", "Gala"};
    auto none = [](DialogueWorld&) {};
    auto named = [clothes](DialogueWorld& w) { w.bundles->Meta.ClothesSpriteNames = clothes; };
    // Gender 1 gives "Female". Hair is counted from 0 while its sprites are counted from 1, so
    // hair 2 is looked up as "Hair3".
    auto hero = [](DialogueWorld& w) {
        w.bundles->Meta.MainHeroHasDifferentGenders = true;
        w.bundles->Meta.CustomHairCount = 3;
        w.bundles->Meta.WardrobeEnabled = true;
        w.screen->LookChoosedGender = 1;
        w.screen->LookChoosedHair = 2;
    };
    const PortraitCase cases[] = {
        {"Sec_ character: its one sprite", "Sec_Wolf", none, {"Sec_Wolf"}, "Angry", {"Sec_Wolf"}},
        {"face and clothes by name",
         "Anna",
         named,
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_Casual"},
         "Happy",
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_Casual"}},
        {"a missing face falls back to Standart",
         "Anna",
         named,
         {"FT_Anna_Base", "FT_Anna_Emotions_Standart", "FT_Anna_Casual"},
         "Sad",
         {"FT_Anna_Base", "FT_Anna_Emotions_Standart", "FT_Anna_Casual"}},
        {"clothes by number when the name is missing",
         "Anna",
         named,
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_0"},
         "Happy",
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_0"}},
        {"clothes tried upward until found",
         "Anna",
         named,
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_Armor"},
         "Happy",
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_Armor"}},
        {"no clothes at all: no clothes layer",
         "Anna",
         named,
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy"},
         "Happy",
         {"FT_Anna_Base", "FT_Anna_Emotions_Happy"}},
        {"hero: gender, wardrobe number and hair",
         "Main",
         hero,
         {"FT_MainFemale_Base", "FT_MainFemale_Emotions_Happy", "FT_MainFemale_0", "FT_MainFemale_Hair3"},
         "Happy",
         {"FT_MainFemale_Base", "FT_MainFemale_Emotions_Happy", "FT_MainFemale_0", "FT_MainFemale_Hair3"}},
        {"hero: the look chooser's gender step uses the offered look",
         "Main",
         [hero](DialogueWorld& w) {
             hero(w);
             // In the gender step the offered look 0 replaces the chosen gender 1, which turns
             // "Female" into "Male". The hair is not being offered, so the chosen one stays.
             w.screen->ChooseLookMode = ChooseLookModeE::Gender;
         },
         {"FT_MainMale_Base", "FT_MainMale_Emotions_Happy", "FT_MainMale_0", "FT_MainMale_Hair3"},
         "Happy",
         {"FT_MainMale_Base", "FT_MainMale_Emotions_Happy", "FT_MainMale_0", "FT_MainMale_Hair3"},
         0},
        {"hero: race prefix on all but the clothes",
         "Main",
         [](DialogueWorld& w) {
             w.bundles->Meta.RacesList = {"White", "Asian", "Black"};
             w.bundles->Meta.CustomHairCount = 1;
             w.bundles->Meta.WardrobeEnabled = true;
             // Races are counted from 1, unlike hair, so 2 picks "Asian", the second name. The
             // chapter has no Happy face here, which also shows that the fall back to Standart
             // keeps the race prefix.
             w.screen->LookChoosedRace = 2;
         },
         {"FT_Main_Asian_Base", "FT_Main_Asian_Emotions_Standart", "FT_Main_0", "FT_Main_Asian_Hair1"},
         "Happy",
         {"FT_Main_Asian_Base", "FT_Main_Asian_Emotions_Standart", "FT_Main_0", "FT_Main_Asian_Hair1"}},
        {"hero: split hair without hair choices",
         "Main",
         [](DialogueWorld& w) {
             // Without hair choices the hair sprite has no number after its name.
             w.bundles->Meta.MainHeroHasSplittedHairSprite = true;
             w.bundles->Meta.WardrobeEnabled = true;
         },
         {"FT_Main_Base", "FT_Main_Emotions_Happy", "FT_Main_0", "FT_Main_Hair"},
         "Happy",
         {"FT_Main_Base", "FT_Main_Emotions_Happy", "FT_Main_0", "FT_Main_Hair"}},
        {"hair under the face for the listed books",
         "Main",
         [](DialogueWorld& w) {
             // The list is matched against the screen's BookID, which the fixture sets to
             // "ForestTale". For a listed book the hair layer moves from the top to just above the
             // base.
             UIBookInfo::EarlyHairBooks = {"ForestTale"};
             w.bundles->Meta.CustomHairCount = 1;
             w.bundles->Meta.WardrobeEnabled = true;
         },
         {"FT_Main_Base", "FT_Main_Hair1", "FT_Main_Emotions_Happy", "FT_Main_0"},
         "Happy",
         {"FT_Main_Base", "FT_Main_Hair1", "FT_Main_Emotions_Happy", "FT_Main_0"}},
        {"weapon with the first clothes",
         "Guard",
         [named](DialogueWorld& w) {
             named(w);
             // This option alone does not add the weapon. It appears with "Casual", the first name
             // in the list, and is left out in the next case, where the clothes found are "Dress"
             // although the weapon sprite exists.
             w.bundles->Meta.ExceptionsWeaponLayer = true;
         },
         {"FT_Guard_Base", "FT_Guard_Emotions_Happy", "FT_Guard_Casual", "FT_Guard_Weapon"},
         "Happy",
         {"FT_Guard_Base", "FT_Guard_Emotions_Happy", "FT_Guard_Casual", "Weapon"}},
        {"no weapon with other clothes",
         "Guard",
         [named](DialogueWorld& w) {
             named(w);
             w.bundles->Meta.ExceptionsWeaponLayer = true;
         },
         {"FT_Guard_Base", "FT_Guard_Emotions_Happy", "FT_Guard_Dress", "FT_Guard_Weapon"},
         "Happy",
         {"FT_Guard_Base", "FT_Guard_Emotions_Happy", "FT_Guard_Dress"}},
    };
    for (const PortraitCase& c : cases) {
        // A new world for each case keeps options, sprites and chosen looks from leaking into the
        // next one.
        DialogueWorld w;
        c.setup(w);
        w.haveSprites(c.sprites);
        std::vector<std::string> expected = c.layers;
        for (std::string& e : expected)
            if (e == "Weapon") e = "FT_" + c.base + "_Weapon";
        // Whole lists are compared, so an extra layer or a wrong order fails as well as a missing
        // one.
        EXPECT_EQ(names(w.screen->BuildCharacterSpritesList_WithBugTracer(w.character(c.base), c.emotion, c.lookN, false)),
                  expected)
            << c.what;
        // The list is static and is not reset by a new world, so it is emptied before the next
        // case and the next test.
        UIBookInfo::EarlyHairBooks.clear();
    }
}

// Clothes may be missing: the portrait is built without them and an error is logged. A missing
// base ends the build with an exception, so callers must be ready for that.
TEST_F(DialogueTest, MissingClothesAreLoggedAndAMissingLayerFailsTheBuild) {
    bundles->Meta.ClothesSpriteNames = {"Casual", "Dress"};
    haveSprites({"FT_Anna_Base", "FT_Anna_Emotions_Happy"});
    {
        log::Capture logs;
        screen->BuildCharacterSpritesList_WithBugTracer(character("Anna"), "Happy", -1, false);
        EXPECT_TRUE(logs.contains(log::Level::Error, "clothes aren't exist  FT_Anna_ 0"));
    }
    log::Capture quiet;
    // The chapter has no sprites at all for Mira, so the build fails at a layer it cannot do
    // without.
    EXPECT_THROW(screen->BuildCharacterSpritesList_WithBugTracer(character("Mira"), "Happy", -1, false),
                 BookContentError);
}

TEST_F(DialogueTest, ClothesNames) {
    // With no names in the book the five numbers are used, which leads to sprites such as
    // "FT_Anna_0".
    EXPECT_EQ(screen->GetClothesNames("Anna", -1), (std::vector<std::string>{"0", "1", "2", "3", "4"}))
        << "a list of one name or none reads as the numbers";
    bundles->Meta.ClothesSpriteNames = {"Standart1", "Pyjamas", "Raincoat", "Standart1_Blood"};
    // More than one set of clothes lets the hero's choice replace the first name.
    bundles->Meta.CustomClothesCount = 2;
    // The offered look 3 replaces the first name with its number. The same call for Anna leaves
    // the book's own name in place.
    EXPECT_EQ(screen->GetClothesNames("Main", 3)[0], "3");
    EXPECT_EQ(screen->GetClothesNames("Anna", 3)[0], "Standart1") << "only the hero's clothes are chosen";
    screen->BookID = "Zozizoze_Mini";
    // No look is offered in the next call, so the chosen one counts. It is counted from 0 and the
    // names from 1, which turns 1 into "Standart2". The matching "_Blood" name is changed as well,
    // and the two in between stay.
    screen->LookChoosedClothes = 1;
    EXPECT_EQ(screen->GetClothesNames("Main", -1),
              (std::vector<std::string>{"Standart2", "Pyjamas", "Raincoat", "Standart2_Blood"}));
}

// Filling a portrait replaces the children of its root with one layer for each sprite, in list
// order. Position and scale come from the two start values on the screen and are the same for each
// layer; depth and sorting order set the layers apart.
TEST_F(DialogueTest, PortraitIsFilledAsSpriteLayersInOrder) {
    screen->ChStansartLP = {5, -7, 0};
    screen->ChStansartLS = {0.5f, 0.5f, 1};
    Object& root = *screen->SecondCharacterSpriteRoot;
    // A child from before the fill stands for the old content that has to go.
    engine.createObject("Sample", &root);
    std::vector<SpritePtr> sprites{namedSprite("FT_Anna_Base"), namedSprite("FT_Anna_Emotions_Happy")};
    struct Case {
        ChooseLookModeE mode;
        bool wardrobe;
        int firstOrder;
    };
    // Outside the wardrobe the sorting order stays 0 and depth alone orders the layers. The
    // wardrobe counts up from 5, and from 2 while the hair is being chosen. From the second case
    // on, the layers of the case before are the ones to be replaced.
    for (const Case& c : {Case{ChooseLookModeE::None, false, 0}, Case{ChooseLookModeE::None, true, 5},
                          Case{ChooseLookModeE::Hair, true, 2}}) {
        screen->ChooseLookMode = c.mode;
        screen->FillChPentagon(&root, sprites, c.wardrobe);
        step(); // the old layers go at the end of the frame
        ASSERT_EQ(root.childCount(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            Object& layer = *root.child(i);
            EXPECT_EQ(layer.name(), sprites[i]->name);
            // Layers come nearer by one unit each, at -2 and -3 for the two sprites, so a later
            // sprite is drawn over an earlier one.
            EXPECT_EQ(layer.rect().localZ, -2.f - float(i));
            EXPECT_EQ(layer.rect().localScale, (Vec3{0.5f, 0.5f, 1}));
            Vec3 at = RectTransform(layer).localPosition();
            EXPECT_EQ((Vec2{at.x, at.y}), (Vec2{5, -7}));
            auto* drawn = layer.getComponent<SpriteLayer>();
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->sprite(), sprites[i]);
            EXPECT_EQ(drawn->sortingOrder(), c.firstOrder ? c.firstOrder + int(i) : 0);
        }
    }
}

// ---- who speaks, and the pause on a new speaker

TEST_F(DialogueTest, NewSpeakerHoldsTheTextBackForAPauseTheSameSpeakerDoesNot) {
    haveSprites({"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_0"});
    // The id differs from the shown name: "Anna-2" must still be shown as "Anna" and be taken for
    // the same speaker as "Anna" later on.
    screen->ShowDialogueFragment("Anna-2", character("Anna"), EChEmotion::Happy, "Hello", false);
    EXPECT_TRUE(on(screen->SecondCharacterRoot)) << "the portrait shows at once";
    EXPECT_FALSE(on(screen->SecondHeroBlockTF));
    // This flag is set while the text is held back and off once the text block is shown.
    EXPECT_TRUE(screen->WhildeBuildingDialogFrag);
    EXPECT_EQ(screen->SecondCharacterEmHex->sprite()->name, "green");
    // The pause ends between 8 and 11 frames, that is between 0.27 s and 0.37 s. The gap leaves
    // room for rounding of the frame times.
    step(8); // 0.27 s
    EXPECT_FALSE(on(screen->SecondHeroBlockTF));
    step(3);
    EXPECT_TRUE(on(screen->SecondHeroBlockTF));
    EXPECT_FALSE(screen->WhildeBuildingDialogFrag);
    EXPECT_EQ(screen->SecondHeroNameLabel->text(), "Anna") << "digits and hyphens leave the name";

    screen->ShowDialogueFragment("Anna", character("Anna"), EChEmotion::Happy, "Again", false);
    EXPECT_TRUE(on(screen->SecondHeroBlockTF)) << "the same speaker shows at once";
    EXPECT_FALSE(screen->WhildeBuildingDialogFrag);

    screen->ShowDialogueFragment("Narrator", character("Teller"), EChEmotion::Standart, "Meanwhile", false);
    EXPECT_TRUE(on(screen->TellerBlockTF)) << "the teller never pauses";
    // The teller has no portrait, so the last character's portrait and text block must both go.
    EXPECT_FALSE(on(screen->SecondCharacterRoot));
    EXPECT_FALSE(on(screen->SecondHeroBlockTF));

    // Anna spoke last among the characters, yet she pauses again, so the teller's line has to
    // replace the remembered speaker.
    screen->ShowDialogueFragment("Anna", character("Anna"), EChEmotion::Happy, "Back", false);
    EXPECT_TRUE(screen->WhildeBuildingDialogFrag) << "after the teller the character counts as new";
}

// One tap ends both waits, the pause before the text and the typing after it, and it returns true
// so that the caller does not move the story on as well.
TEST_F(DialogueTest, TapDuringThePauseShowsTheWholeFragment) {
    haveSprites({"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_0"});
    screen->ShowDialogueFragment("Anna", character("Anna"), EChEmotion::Happy, "Hello there", false);
    step(2);
    EXPECT_TRUE(screen->CheckFinalizationBuildingDialogFrag());
    EXPECT_TRUE(on(screen->SecondHeroBlockTF));
    EXPECT_EQ(screen->SecondHeroTextLabel->text(), "Hello there");
    EXPECT_FALSE(screen->CheckFinalizationBuildingDialogFrag()) << "the next tap moves on";
    // 20 frames are longer than the pause would have lasted, so a routine left running would have
    // written to the label by now.
    step(20);
    EXPECT_EQ(screen->SecondHeroTextLabel->text(), "Hello there") << "the stopped pause shows nothing again";
}

TEST_F(DialogueTest, WithTheAutomaticReaderNothingPausesOrTypes) {
    // The speaker is new and the line is longer than one typing step, so both waits would show
    // here if the reader did not switch them off. No clock step is made before the checks.
    aiReaderWorking();
    haveSprites({"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_0"});
    screen->ShowDialogueFragment("Anna", character("Anna"), EChEmotion::Happy, "A long line of text", false);
    EXPECT_TRUE(on(screen->SecondHeroBlockTF));
    EXPECT_EQ(screen->SecondHeroTextLabel->text(), "A long line of text");
}

TEST_F(DialogueTest, TextTagsAndTheRedFirstLetter) {
    screen->ShowDialogueFragment("Narrator", character("Teller"), EChEmotion::Standart,
                                 "<color=#ff351aff>Run</color>, <b>now</b></color>", false);
    screen->CheckFinalizationBuildingDialogFrag();
    EXPECT_EQ(screen->TellerTextLabel->text(), "Run, <b>now</b>");

    bundles->Meta.UIPaintFirstLetterInRedException = true;
    haveSprites({"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_0"});
    // With Anna as the current speaker already, the line is shown without a pause.
    screen->CurChID = "Anna";
    screen->ShowDialogueFragment("Anna", character("Anna"), EChEmotion::Happy, "Hello", false);
    screen->CheckFinalizationBuildingDialogFrag();
    // The first letter of the name is coloured like the first letter of the text.
    EXPECT_EQ(screen->SecondHeroNameLabel->text(), "<color=#e85959>A</color>nna");
    EXPECT_EQ(screen->SecondHeroTextLabel->text(), "<color=#e85959>H</color>ello");
    // This is one letter of two bytes, so the length has to be counted in characters and not in
    // bytes for it to be left alone.
    screen->ShowDialogueFragment("Anna", character("Anna"), EChEmotion::Happy, "\xD0\x96", false);
    screen->CheckFinalizationBuildingDialogFrag();
    EXPECT_EQ(screen->SecondHeroTextLabel->text(), "\xD0\x96") << "one character stays as it is";
}

TEST_F(DialogueTest, HeroChoiceLineAndTheCard) {
    haveSprites({"FT_Main_Base", "FT_Main_Emotions_Standart", "FT_Main_0"});
    // The hero counts as the current speaker, so the menu line is built within the call and the
    // counter can be checked right after it.
    screen->CurChID = "Main";
    int built = 0;
    screen->ShowDialogueFragment("Traveller", character("Main"), EChEmotion::Standart, "Which way?", true,
                                 [&] { ++built; });
    // The callback runs once when the fragment is on the screen. For a menu line this is the
    // moment when choices can be added.
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(on(screen->MainHeroChoiceBlockTF));
    // The hero's block has two parts, one for plain lines and one for choices, and just one of
    // them is shown.
    EXPECT_FALSE(on(screen->MainHeroTextBlockTF));
    EXPECT_EQ(screen->MainHeroChoiceTextLabel->text(), "Which way?");
    EXPECT_EQ(screen->MainHeroNameLabel->text(), "Traveller");
    EXPECT_FALSE(on(screen->CardBackObject));

    // The same call with an empty text shows the back of a card and takes away the text, the
    // portrait and the name. All of these were on after the first call, so each has to be switched
    // off.
    screen->ShowDialogueFragment("Traveller", character("Main"), EChEmotion::Standart, "", true, [&] { ++built; });
    EXPECT_TRUE(on(screen->CardBackObject)) << "an empty menu line is a card";
    EXPECT_FALSE(on(&screen->MainHeroChoiceTextLabel->object()));
    EXPECT_FALSE(on(screen->MainCharacterRoot));
    // The parent is the block around the name, so the name's background goes with it.
    EXPECT_FALSE(on(screen->MainHeroNameLabel->object().parent()));
}

TEST_F(DialogueTest, KarmaNoticeWaitsForTheFirstFragmentAfterTheChoice) {
    haveSprites({"FT_Main_Base", "FT_Main_Emotions_Standart", "FT_Main_0"});
    screen->CurChID = "Main";
    // The request is kept as a flag until a fragment can show it. A menu line passes without using
    // it up, and the next plain line clears it.
    screen->SetNextDFragKarmaNotice();
    screen->ShowDialogueFragment("Traveller", character("Main"), EChEmotion::Standart, "Which way?", true, nullptr);
    EXPECT_TRUE(screen->ApplyKarmaNoticeToNextDialogFrag);
    screen->ShowDialogueFragment("Traveller", character("Main"), EChEmotion::Standart, "Left.", false);
    EXPECT_FALSE(screen->ApplyKarmaNoticeToNextDialogFrag);
    screen->CheckFinalizationBuildingDialogFrag();
    const std::string shown = screen->MainHeroSimpleTextLabel->text();
    // The two checks together ask for some text before the blank line without fixing its wording.
    EXPECT_TRUE(shown.ends_with("\n\nLeft.")) << shown;
    EXPECT_NE(shown, "\n\nLeft.");
    // "Left." would fit the small plate by its length; the notice is what calls for the huge one.
    EXPECT_EQ(activePlate(node("Text/MainHeroBlock/TextBlock/Backgrounds")), "BackgroundHuge");
}

TEST_F(DialogueTest, FragmentDuringALocationPauseWaitsForItsEnd) {
    haveSprites({"FT_Anna_Base", "FT_Anna_Emotions_Happy", "FT_Anna_0"});
    // Anna is made the current speaker so that no speaker pause is added to the wait measured
    // below.
    screen->CurChID = "Anna";
    screen->HideDialogueFragments();
    screen->ChangeLocationTimer = 0.5f;
    screen->ShowDialogueFragment("Anna", character("Anna"), EChEmotion::Happy, "Later", false);
    // The fragment is kept as an action to run later, and nothing of it is shown yet.
    EXPECT_TRUE(bool(screen->ChangeLocationWaitingAct));
    EXPECT_FALSE(on(screen->SecondHeroBlockTF));
    // The length of the wait was fixed when the fragment was given, so clearing the timer now does
    // not shorten it.
    screen->ChangeLocationTimer = 0; // the frame step would count it down
    // The wait is 0.5 s and 0.1 s more, 18 frames in all. The checks stand one frame before that
    // and one after, at 17 and 19.
    step(17);                        // 0.57 s
    EXPECT_FALSE(on(screen->SecondHeroBlockTF));
    step(2);
    EXPECT_TRUE(on(screen->SecondHeroBlockTF)) << "0.1 s after the pause would have ended";
    // The action is cleared once it has run, so the same fragment cannot be shown a second time.
    EXPECT_FALSE(bool(screen->ChangeLocationWaitingAct)) << "run once";
}

} // namespace
