/*
 * Puts together a reading screen on which tests build a choice and inspect the buttons that come
 * out. The constructor sets the process-wide pointers and lists, names the faces, builds the
 * object tree and gives the screen its skin; the destructor takes the globals back, so one world
 * should be alive at a time. A test makes entries with plain, priced or conditioned, wraps them
 * with choiceOf and passes the result to show, which builds the buttons, steps past the pause and
 * swaps the handlers for ones that record an index in chosen. The lookup helpers then read the
 * built objects back by path.
 */
#pragma once
// The choice view and the wardrobe on a reading screen made in code: the dialogue world plus
// the choice block with its two button templates, the wardrobe window, a skin whose button
// faces the test names, the app's scene faces and a save for the paid choices. The book is
// "ForestTale" (keys, premium, gold, karma) unless a test picks another.
#include "engine/core/Template.h"
#include "engine/render/UiAssets.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Toggle.h"
#include "foundation/Getter.h"
#include "foundation/SaveLoadSystem.h"
#include "reading/ChangePicture.h"
#include "reading/ChoiceUIData.h"
#include "story/DialogChoice.h"
#include "story/ServerManager.h"
#include "tests/reading/DialogueFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace choicestest {

using namespace dialoguetest;

// Being inline, the function has one static for the whole program, so test files that include this
// header share a single load.
inline const engine::Resources& packedResources() {
    static std::optional<engine::Resources> resources;
    if (!resources) {
        auto loaded = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
        EXPECT_TRUE(loaded);
        if (loaded) resources.emplace(std::move(*loaded));
    }
    return *resources;
}

inline std::string spriteName(const std::shared_ptr<const engine::Sprite>& s) {
    return s ? s->name : "none";
}

struct ChoicesWorld : DialogueWorld {
    // Declared above save, which is built from it, so it is destroyed later.
    engine::StoredSettings settings = std::move(engine::StoredSettings::open(":memory:").value());
    std::unique_ptr<SaveLoadSystem> save;
    engine::UiAssets assets{&packedResources()};
    ChangePicture pictures;
    // Copied before the constructor body overwrites the list, so the destructor can restore it.
    std::vector<StoriesNames> savedTypes = ServerManager::JsonData.bookUIData.typeUI.listTypesUI;
    // The amounts decide which entries are met: with premium at 0 a price of 2 cannot be paid,
    // with gold at 3 "gold >= 1" holds and "gold >= 10" fails, and keys at 5 pass "keys >= 1".
    // Karma has no starting value.
    StoryVariables variables{{"Currency.Premium", 0}, {"Currency.Gold", 3}, {"Currency.Keys", 5}};
    std::vector<int> chosen; // releases, when a test replaces the session's handler

    ChoicesWorld() {
        assets.install(engine);
        UIResourceFolders::resources = &packedResources();
        save = std::make_unique<SaveLoadSystem>(settings, SaveSystemLinks{});
        book->SaveLoad = save.get();
        book->BookID = "ForestTale";
        book->PlayerName = "Alice";
        // These places give the positions used by the face table: keys -2, premium -1, gold 1,
        // karma 2.
        bundles->Meta.CurrenciesInOrderOfUI = {"keys", "premium", "gold", "karma"};
        bundles->Meta.UIChoiceBlockFontSize = 26;
        ServerManager::JsonData.bookUIData.typeUI.listTypesUI = {StoriesNames{{"RiverRun"}},
                                                                 StoriesNames{{"Zozizoze_Mini"}}};
        // Twelve, because the face index is 10 plus the book's UI type and the highest type here
        // is 1.
        for (int i = 0; i < 12; ++i) {
            const std::string name = "hearts" + std::to_string(i);
            assets.addSprite(name, namedSprite(name));
            pictures.withHearts.push_back({"sprite", name});
        }
        ChangePicture::instance = &pictures;
        haveSprites({"FT_Main_Base", "FT_Main_Emotions_Standart", "FT_Main_0", "FT_Guard_Base",
                     "FT_Guard_Emotions_Standart", "FT_Guard_0"});
        bundles->Meta.ClothesSpriteNames = {"0"};
        buildChoiceBlock();
        buildWardrobe(false);
        skin(3);
    }
    // The body runs before the members are destroyed, so the static pointers are cleared while
    // what they point to still exists.
    ~ChoicesWorld() {
        ChangePicture::instance = nullptr;
        UIResourceFolders::resources = nullptr;
        Getter::Clear();
        ServerManager::JsonData.bookUIData.typeUI.listTypesUI = savedTypes;
    }

    // The lock icon starts switched off while BlockedBack is left as created, so the tests' check
    // that BlockedBack is off depends on the build hiding it.
    void buildButtonTemplate(const std::string& path) {
        Object& line = node(path, 900, 120);
        // The height of the panel behind the buttons follows from this value: six buttons give
        // 720.
        line.addComponent<LayoutElement>().setMinHeight(120);
        add<Image>(path + "/Background");
        add<RichText>(path + "/Background/PhraseText");
        add<RichText>(path + "/Background/ResCountText");
        add<Image>(path + "/Background/BlockedBack");
        add<Image>(path + "/LockIcon");
        node(path + "/LockIcon").setActive(false);
    }

    void buildChoiceBlock() {
        const std::string block = "Text/MainHeroBlock/ChoiceBlock";
        // Slot i belongs to the background for i + 2 lines, so slots 0, 1 and 2 are
        // ChoiceWith2Lines to ChoiceWith4Lines.
        for (int i = 0; i < 3; ++i)
            screen->ChoicesBackgrounds[size_t(i)] =
                &add<Image>(block + "/ChoisesBG/ChoiceWith" + std::to_string(i + 2) + "Lines").object();
        screen->ChoiceTimerBlock = &node(block + "/TextAndBGPanel/TimerBlock");
        node(block + "/TextAndBGPanel/TimerBlock/TimerIcon/Value");
        buildButtonTemplate(block + "/ChoiceLines/PatternLine1");
        buildButtonTemplate(block + "/ChoiceLines/PatternLine2");
        node(block + "/ChoiceLines/PatternLine2/SecondMark"); // tells the two templates apart
        screen->ChoiceEntryPattern = &node(block + "/ChoiceLines/PatternLine1");
        screen->SecondChoiceEntryPattern = &node(block + "/ChoiceLines/PatternLine2");
        // Hidden from the start: buttons built from the templates have to be switched on, and the
        // tests check that the templates themselves stay off.
        screen->ChoiceEntryPattern->setActive(false);
        screen->SecondChoiceEntryPattern->setActive(false);
    }

    // One kind of faces, named "<kind> <state>" ("default idle", "gold blocked").
    UIBookButtonSpritesData faceSet(const std::string& kind, int states) {
        std::vector<std::string> names{"idle", "pressed", "released"};
        // A fourth state goes to the front and moves the others up by one: idle is at 0 with three
        // states and at 1 with four, so the size of States decides which index means what.
        if (states == 4) names.insert(names.begin(), "blocked");
        UIBookButtonSpritesData d;
        for (const std::string& n : names)
            d.States.push_back(namedSprite(kind + " " + n));
        return d;
    }

    // The skin's faces: the regular set and gold's; karma's only when the book's art has them.
    void skin(int states, bool karmaFaces = false) {
        screen->RegularChoice = faceSet("default", states);
        // One currency set, for position 1. Karma at position 2 lies past it and takes its face
        // from KarmaChoice, or from the regular set when KarmaChoice is empty.
        screen->CurrenciesChoices = {faceSet("gold", states)};
        // Assigned in both cases, so that karma faces from an earlier call do not remain.
        screen->KarmaChoice = karmaFaces ? faceSet("karma", states) : UIBookButtonSpritesData{};
    }

    // Builds one of two layouts: three variants in boxes, or full growth with two clothes nodes
    // and the Left and Right toggles. The constructor makes the boxed one, and a test can call
    // this again for the other.
    void buildWardrobe(bool fullGrowth) {
        if (Object* old = root->findPath("Windows/Wardrobe")) {
            // node hands back an object that already exists at a path, so without the new name a
            // second build would add to the old window.
            old->setName("old");
            old->setActive(false);
        }
        const std::string w = "Windows/Wardrobe";
        add<Image>(w + "/TextBlock");
        add<RichText>(w + "/TextBlock/Text");
        add<Image>(w + "/AcceptButton");
        add<RichText>(w + "/AcceptButton/Text");
        screen->WardrobeTF = &node(w);
        // The loop below appends, so frames of an earlier window would otherwise stay in front of
        // the new ones.
        screen->WardrobePentagons.clear();
        for (int i = 1; i <= 3; ++i) {
            // For i = 1 the frame is Windows/Wardrobe/1Variant in full growth and
            // Windows/Wardrobe/VariantPanel/Box1/1Variant otherwise. The names count from 1, while
            // the index in WardrobePentagons counts from 0.
            std::string frame = fullGrowth ? w + "/" + std::to_string(i) + "Variant"
                                           : w + "/VariantPanel/Box" + std::to_string(i) + "/" +
                                                 std::to_string(i) + "Variant";
            add<Image>(frame + "/Emotion5Angle");
            node(frame + "/Character");
            add<Image>(frame + "/WardrobePricePlate");
            add<RichText>(frame + "/WardrobePricePlate/Value");
            screen->WardrobePentagons.push_back(&node(frame));
        }
        if (fullGrowth) {
            add<RichText>(w + "/AcceptButton/PremiumValue");
            node(w + "/Clothes_0");
            node(w + "/Clothes_1");
            // Set without notifying, so that no change handler runs while the window is half
            // built.
            add<Toggle>(w + "/SelectionPanel/Left").setIsOnWithoutNotify(false);
            add<Toggle>(w + "/SelectionPanel/Right").setIsOnWithoutNotify(false);
        }
        screen->WardrobeTF->setActive(false);
    }

    // ---- entries as the choice records make them

    static std::shared_ptr<ChoiceEntry> plain(const std::string& text) {
        return std::make_shared<ChoiceEntry>(text);
    }
    // The script carries both currency and amount: "premium -= 2" is a price of 2, while "gold +=
    // 1" is a gain that shows 1.
    std::shared_ptr<ChoiceEntryWithPrice> priced(const std::string& text, const std::string& script,
                                                 int index) {
        return std::make_shared<ChoiceEntryWithPrice>(text, script, index, false,
                                                      ChoiceBuildContext{variables, PremiumPriceRule{}});
    }
    // The amount on the button comes from the comparison: "gold >= 10" shows 10, and "karma > 4"
    // shows 5, the lowest whole number that passes.
    std::shared_ptr<ChoiceEntryWithCondition> conditioned(const std::string& text,
                                                          const std::string& script) {
        return std::make_shared<ChoiceEntryWithCondition>(text, script, variables);
    }

    // The names differ on purpose of comparison: the speaker is Main, its localized name is Anna
    // and the book's player is Alice, so a label's text tells which one it took.
    DialogChoice choiceOf(std::vector<std::shared_ptr<ChoiceEntry>> entries) {
        DialogChoice c;
        c.RootTechID = "Question";
        c.MenuText = "What now?";
        c.SpeakerData = character("Main");
        c.SpeakerName = "Main";
        c.SpeakerLocalizedName = "Anna";
        c.Entries = std::move(entries);
        return c;
    }

    // Builds the choice, waits out the speaker pause, and records releases instead of
    // handing them to the session.
    void show(const DialogChoice& c) {
        screen->BuildDialogEntries(c);
        step(20);
        chosen.clear();
        if (!screen->ChoiceUIStruct) return;
        // Overwrites the handlers of the built entries, so a test that needs its own sets it after
        // show.
        for (size_t n = 0; n < screen->ChoiceUIStruct->Entries.size(); ++n)
            screen->ChoiceUIStruct->Entries[n].Handler = [this, n] { chosen.push_back(int(n)); };
    }

    // Built buttons are named by their index, so the templates are not found here. The result is
    // null when the button does not exist, for example after the choice is cleared.
    Object* button(int n) {
        return root->findPath("Text/MainHeroBlock/ChoiceBlock/ChoiceLines/" + std::to_string(n));
    }
    // A null object, a wrong path and a missing component come out as null alike, which face and
    // amount turn into a readable word.
    template <class T> T* at(Object* o, const std::string& path) {
        Object* x = o ? o->findPath(path) : nullptr;
        return x ? x->getComponent<T>() : nullptr;
    }
    // Tells a button without an image ("no image") from an image without a sprite ("none").
    std::string face(int n) {
        auto* image = at<Image>(button(n), "Background");
        return image ? spriteName(image->sprite()) : "no image";
    }
    // The label is looked for right under the button first and then under Background, where
    // buildButtonTemplate puts it. An empty result is a label that shows nothing; "no label" means
    // none was found.
    std::string amount(int n) {
        auto* t = at<TextElement>(button(n), "ResCountText");
        if (!t) t = at<TextElement>(button(n), "Background/ResCountText");
        return t ? t->text() : "no label";
    }
    bool locked(int n) { return on(button(n) ? button(n)->findChild("LockIcon") : nullptr); }

    // Buttons one under the other, so the pointer can slide between them.
    void spreadButtons() {
        // Ends at the first missing number, so it relies on buttons numbered from 0 without gaps.
        for (int n = 0; button(n); ++n) {
            // Steps of 200 with a height of 120 leave 80 between neighbours: button 0 is at -300,
            // button 1 at -500.
            button(n)->setAnchoredPosition({0, -300.f - 200.f * float(n)});
            button(n)->setSizeDelta({900, 120});
        }
    }
    Vec2 centreOf(Object* o) {
        auto c = RectTransform(*o).worldCorners();
        // Corners 0 and 2 are opposite, so their mean is the centre.
        return (c[0] + c[2]) * 0.5f;
    }
};

// The world is built with the fixture, and GoogleTest makes a new fixture for each test, so
// variables and buttons do not pass from one test to the next.
class ChoicesTest : public ::testing::Test, public ChoicesWorld {};

} // namespace choicestest
