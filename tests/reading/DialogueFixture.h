/*
 * Builds a small reading screen in code and links it to a book, its bundles and a content object,
 * so that dialogue tests can run without asset files. A test names the sprites that exist, sets
 * the book's options in bundles->Meta, calls the screen and steps the clock to let routines go on.
 * The setup order matters: the engine and its UI come first, then the bundles and the content made
 * from them, then the book, and the screen last because it points to the others. The flags of
 * AnimHelper are static and are reset for each new world.
 */
#pragma once
// A reading screen made in code for the dialogue view: the text blocks with their plates,
// the two portrait roots, a content component whose character sprites the test names, and a
// reading session, on a manual clock at 30 frames a second.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UiSystem.h"
#include "reading/AnimHelper.h"
#include "reading/UIBookInfo.h"
#include "story/AIReader.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/ReadingContent.h"

#include <gtest/gtest.h>

#include <vector>
#include <memory>
#include <string>

namespace dialoguetest {

using namespace engine;

constexpr double kFrame = 1.0 / 30;

// The 8 × 8 texture has no meaning of its own; tests tell sprites apart by name.
inline SpritePtr namedSprite(const std::string& name) {
    auto s = Sprite::fromTexture(std::make_shared<Texture>(PixelBuffer(8, 8)), name);
    s->name = name;
    return s;
}

// The clock is declared before the engine that keeps a pointer to it, so it is built first and
// destroyed last. Keep this order when adding members.
struct DialogueWorld {
    ManualClock clock;
    Engine engine{&clock};
    FixedAdvanceMeasurer measurer;
    UiSystem ui{engine};
    Object* canvas = nullptr;
    BundlesController* bundles = nullptr;
    std::unique_ptr<BundlesReadingContent> content;
    BookController* book = nullptr;
    UIBookInfo* screen = nullptr;
    Object* root = nullptr;

    DialogueWorld() {
        engine.setTargetFrameRate(30);
        ui.setTextMeasurer(&measurer);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        bundles = &engine.createObject("Bundles").addComponent<BundlesController>();
        bundles->Meta.SpritePrefix = "FT_";
        // These are the default limits for choosing a text plate by length. Tests of the plate
        // choice overwrite them.
        bundles->Meta.UITextPlateLimits = {50, 100, 150};
        content = std::make_unique<BundlesReadingContent>(*bundles);
        book = &engine.createObject("Book").addComponent<BookController>();
        book->BundlesC = content.get();
        buildScreen();
        // A test that stops a combination midway leaves the active flag set, and the next world
        // would inherit it.
        AnimHelper::AnimCombinationActive = AnimHelper::AnimCombSkipState = false;
        clock.step(1, kFrame); // so that a routine started now reads a frame time
    }

    // Makes the nodes along a path under the screen root, sized w × h.
    Object& node(const std::string& path, float w = 100, float h = 100) {
        Object* at = root;
        size_t start = 0;
        // Each pass takes one name up to the next slash. For "Top/A" the first pass ends at 3 and
        // goes on from 4, the second ends at 5, the length, and sets start to 6, which ends the
        // loop.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            std::string name = path.substr(start, end - start);
            Object* next = at->findChild(name);
            // A node that is already there is reused and keeps its size, so w and h count just for
            // nodes made by this call. Two paths with a common beginning share their parents.
            if (!next) {
                next = &engine.createObject(name, at);
                next->setSizeDelta({w, h});
            }
            at = next;
            start = end + 1;
        }
        return *at;
    }
    template <class T> T& add(const std::string& path) { return node(path).addComponent<T>(); }

    // The heights differ, 100 to 400, so a test can tell from a label's height which plate it was
    // fitted to.
    void addPlates(const std::string& parent, bool huge) {
        node(parent + "/BackgroundSmall", 600, 100);
        node(parent + "/BackgroundMedium", 600, 200);
        node(parent + "/BackgroundBig", 600, 300);
        if (huge) node(parent + "/BackgroundHuge", 600, 400);
    }

    void buildScreen() {
        root = &engine.createObject("Screen", canvas);
        screen = &root->addComponent<UIBookInfo>();
        UIBookInfo& s = *screen;
        s.BookID = "ForestTale";
        s.BookC = book;
        s.BundlesC = bundles;
        s.RootTF = root;
        s.ContinueHandlerWrapper = &node("Top/ContinueHandlerWrapper");
        s.MainCharacterRoot = &node("Top/MainHeroRolBlock");
        s.MainCharacterSpriteRoot = &node("Top/MainHeroRolBlock/5Agnle/Character");
        s.MainCharacterEmHex = &add<Image>("Top/MainHeroRolBlock/5Agnle/Emotion5Angle");
        s.SecondCharacterRoot = &node("Top/SecondRoleBlock");
        s.SecondCharacterSpriteRoot = &node("Top/SecondRoleBlock/5Agnle/Character");
        s.SecondCharacterEmHex = &add<Image>("Top/SecondRoleBlock/5Agnle/Emotion5Angle");

        s.TellerBlockTF = &node("Text/TellerBlock");
        s.TellerTextLabel = &add<RichText>("Text/TellerBlock/Text");
        // The teller's plates lie directly in the block beside the text, while the hero and the
        // second character have a Backgrounds node for theirs.
        addPlates("Text/TellerBlock", true);
        s.MainHeroBlockTF = &node("Text/MainHeroBlock");
        s.MainHeroTextBlockTF = &node("Text/MainHeroBlock/TextBlock");
        s.MainHeroSimpleTextLabel = &add<RichText>("Text/MainHeroBlock/TextBlock/Text");
        addPlates("Text/MainHeroBlock/TextBlock/Backgrounds", true);
        s.MainHeroChoiceBlockTF = &node("Text/MainHeroBlock/ChoiceBlock");
        s.MainHeroChoiceTextLabel = &add<RichText>("Text/MainHeroBlock/ChoiceBlock/TextAndBGPanel/Text");
        s.MainHeroNameLabel =
            &add<RichText>("Text/MainHeroBlock/ChoiceBlock/TextAndBGPanel/CharacterNameBlock/Name");
        s.CardBackObject = &node("Text/MainHeroBlock/CardBack");
        s.SecondHeroBlockTF = &node("Text/SecondRoleBlock");
        s.SecondHeroNameLabel = &add<RichText>("Text/SecondRoleBlock/CharacterNameBlock/Name");
        s.SecondHeroTextLabel = &add<RichText>("Text/SecondRoleBlock/Text");
        // This block has no huge plate, which lets tests check the choice when the largest plate
        // is missing.
        addPlates("Text/SecondRoleBlock/Backgrounds", false);

        // The order is the index into EmotionHexagons. The view tests expect "green", index 1, for
        // the Happy emotion.
        const char* frames[] = {"red", "green", "purple", "yellow", "blue"};
        for (size_t i = 0; i < 5; ++i)
            s.EmotionHexagons[i] = namedSprite(frames[i]);
    }

    // The chapter's character sprites, by full name.
    void haveSprites(const std::vector<std::string>& names) {
        // Sprites are added to those already there, and a name given twice is replaced.
        for (const std::string& n : names)
            bundles->CurrentChapterCharacters[n] = namedSprite(n);
    }

    // One string serves as sprite name, shown name and clothes variable, so in these tests a
    // speaker is known by a single word.
    static AJMetaCharacterData character(const std::string& base) {
        AJMetaCharacterData c;
        c.BaseNameInAtlas = base;
        c.DisplayName = base;
        c.ClothesVariableName = base;
        return c;
    }

    // The automatic reader switched on without its own frame work.
    void aiReaderWorking() {
        auto& ai = engine.createObject("AIReader").addComponent<AIReader>();
        ai.setEnabled(false);
        ai.Working = true;
    }

    void step(int frames = 1) { clock.step(frames, kFrame); }

    // A null object counts as off, and so does an object that is on itself but has a parent
    // switched off.
    static bool on(const Object* o) { return o && o->activeInHierarchy(); }
    static bool on(const Ref<Object>& o) { return on(o.get()); }
};

// Each test gets a new world. DialogueWorld stays free of gtest so that a test can also make
// several of them in a loop.
class DialogueTest : public ::testing::Test, public DialogueWorld {};

} // namespace dialoguetest
