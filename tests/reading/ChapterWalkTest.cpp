// A player's walk through the whole first chapter of a sample book on the real screen:
// every step is a tap by screen position (the look chooser, the name window, the lines, the
// choices, the wardrobe) until the end-of-chapter page opens. Each tap must land on what it
// is meant for, and the PNGs of the main moments are written for a look.
#include "tests/reading/support/ReadingScreenFixture.h"

#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiAssets.h"
#include "engine/render/UiRenderPass.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/UnitLinks.h"
#include "reading/ChoiceUIData.h"
#include "reading/EndChapterHandler.h"
#include "story/FullBookInfo.h"
#include "tests/engine/render/TestFonts.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using readingtest::ScreenWorld;

std::string pathOf(engine::Object* o) {
    std::string out;
    for (; o; o = o->parent()) out = "/" + o->name() + out;
    return out;
}

bool on(engine::Object* o) { return o && o->activeInHierarchy(); }

class ChapterWalk : public ::testing::TestWithParam<const char*> {
  protected:
    struct Cleanup {
        ~Cleanup() {
            UnitLinks::Reset();
            Localiz::InitGeneralDict({});
        }
    } cleanup;
    engine::FontLibrary fonts;
    ScreenWorld world{{.bookId = GetParam(), .screen = {1080, 1920}, .catalogue = std::nullopt}};
    engine::UiAssets assets{&*world.resources};
    LocalizController localiz;
    engine::Object* popUps = nullptr;
    std::set<std::string> shot;

    ChangePicture pictures; // the app's faces of premium options

    void SetUp() override {
        for (int i = 0; i < 12; ++i)
            pictures.withHearts.push_back(
                {"sprite", "QuorelleLoveStoriesSprites/ChosesButtons/Hearts/hearts_" + std::to_string(i)});
        ChangePicture::instance = &pictures;
        assets.install(*world.engine);
        if (engine::registerPackedFonts(fonts, *world.resources) == 0) {
            if (engine::testing_fonts::latin().empty()) GTEST_SKIP() << "no fonts";
            ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latin()));
            fonts.setDefaultFont("DejaVuSans");
        }
        world.ui->setTextMeasurer(&fonts);
        auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                      LocalizController::TablePath);
        ASSERT_TRUE(table.ok()) << table.error();
        AppPlatform::SetSystemLanguage(SystemLanguage::English);
        localiz.Init(*table);
        localiz.bookDescriptionLookup = FullBookInfo::GetPreviewText;
        engine::Object& home = world.engine->createObject("MainCanvas");
        home.addComponent<engine::Canvas>().scaler().mode = engine::CanvasScaleMode::ScaleWithScreenSize;
        home.getComponent<engine::Canvas>()->scaler().referenceResolution = {1080, 1920};
        home.getComponent<engine::Canvas>()->refresh();
        popUps = &world.engine->createObject("PopUps", &home);
        popUps->setRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0, {1, 1, 1}});
        UnitLinks::popUpParent = [this] { return popUps; };
    }

    // Writes the screen once per moment, as <book>_<moment>.png under the build's screenshots.
    void shoot(const std::string& moment) {
        if (!shot.insert(moment).second) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto renderer = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts);
        ASSERT_TRUE(renderer) << renderer.error();
        engine::UiRenderPass pass(*world.engine, **renderer);
        pass.setClearColor({0, 0, 0, 1});
        world.step();
        const std::string out =
            std::string(STORIES_BINARY_DIR) + "/screenshots/walk_" + GetParam() + "_" + moment + ".png";
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        ASSERT_TRUE((*renderer)->saveScreenshot(out));
    }

    // A press and release at the centre of the node; the node (or a child of it) must be what
    // the press hits.
    void tapOn(engine::Object& target) {
        auto c = engine::RectTransform(target).worldCorners();
        engine::Vec2 at = (c[0] + c[2]) * 0.5f;
        engine::Object* hit = world.ui->hitTest(at);
        bool inside = false;
        for (engine::Object* o = hit; o; o = o->parent()) inside = inside || o == &target;
        EXPECT_TRUE(inside) << "a tap on " << pathOf(&target) << " hit " << pathOf(hit);
        world.ui->input().pointerDown(at);
        world.step(1);
        world.ui->input().pointerUp(at);
        world.step(1);
    }

    void TearDown() override { ChangePicture::instance = nullptr; }

    EndChapterHandler* endPage() { return popUps->getComponentInChildren<EndChapterHandler>(); }
};

TEST_P(ChapterWalk, TapsThroughTheFirstChapterToItsEndPage) {
    world.open();
    world.step(30);
    UIBookInfo& s = *world.screen();
    bool full = std::string(GetParam()) == "RiverRun";
    bool choiceSeen = false;
    int choices = 0; // a choice that comes round again gets the next free option
    for (int step = 0; step < 400 && !endPage(); ++step) {
        world.step(45);
        if (endPage()) break;
        if (on(s.ChooseYourLookTF.get())) {
            shoot("1_look_chooser");
            tapOn(*s.ChooseYourLookTF->findChild("AcceptButton"));
        } else if (on(s.TypeYourNameTF.get())) {
            shoot("2_name_window");
            tapOn(*s.TypeYourNameTF->findChild("AcceptButton"));
        } else if (on(s.WardrobeTF.get())) {
            shoot("7_wardrobe");
            tapOn(*s.WardrobeTF->findChild("AcceptButton"));
            world.step(20);
            // A priced outfit the player cannot pay for: take the other one.
            if (on(s.WardrobeTF.get())) tapOn(*s.WardrobeTF->findPath("SelectionPanel/Left"));
        } else if (s.ChoiceUIStruct && !s.ChoiceUIStruct->Entries.empty()) {
            world.step(30);
            std::vector<engine::Object*> free, priced;
            bool special = false;
            for (auto& e : s.ChoiceUIStruct->Entries) {
                engine::Object* root = e.RootGO.get();
                if (!root) continue;
                auto* price = root->findPath("Background/ResCountText")->getComponent<engine::TextElement>();
                bool locked = on(root->findChild("LockIcon"));
                special = special || locked || (price && !price->text().empty());
                if (!locked) (price && !price->text().empty() ? priced : free).push_back(root->findChild("Background"));
            }
            // Free options first; a loop that comes back is left by paying.
            free.insert(free.end(), priced.begin(), priced.end());
            if (special || !choiceSeen) shoot(special ? "6_choice_priced" : "6_choice");
            choiceSeen = true;
            ASSERT_FALSE(free.empty()) << "an open option";
            tapOn(*free[static_cast<size_t>(choices++) % free.size()]);
        } else {
            if (on(s.TellerBlockTF.get())) shoot("3_teller_line");
            if (on(s.SecondHeroBlockTF.get())) shoot("5_second_character_line");
            if (on(s.MainHeroBlockTF.get())) shoot("4_main_hero_line");
            engine::Object* next = world.node("TextAndChoices/HideNextPanel/Next");
            if (full && on(next))
                tapOn(*next);
            else if (on(s.ContinueHandlerWrapper.get()))
                tapOn(*s.ContinueHandlerWrapper); // off while a location change or a notice plays
        }
    }
    world.step(60);
    ASSERT_NE(endPage(), nullptr) << "the chapter's end page";
    shoot("8_end_of_chapter");
    EXPECT_TRUE(choiceSeen);
    for (const char* moment : {"3_teller_line", "4_main_hero_line", "5_second_character_line"})
        EXPECT_TRUE(shot.count(moment)) << moment;
}

INSTANTIATE_TEST_SUITE_P(SampleBooks, ChapterWalk, ::testing::Values("ForestTale", "RiverRun"));

} // namespace
