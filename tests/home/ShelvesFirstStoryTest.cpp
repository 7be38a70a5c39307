// The first-story chooser: the start books of the player's language as covers in a
// two-column grid, placed one at a time from alternating sides; a cover launches its book,
// the home button closes the chooser; and the older card's tag chip.
#include "engine/ui/TextElement.h"
#include "home/FirstStoryHandler.h"
#include "home/FirstStoryPreview.h"
#include "tests/home/ShelvesFixture.h"

namespace units_test {
namespace {

// The chooser is opened and filled the same way in each test that uses it, and its covers are then
// read back from the grid in cell order.
class ShelvesFirstStory : public ShelvesTest {
  protected:
    void SetUp() override {
        ShelvesTest::SetUp();
        // Must follow the base SetUp, which sets English. The catalogue was already read for "en"
        // there and stays so; only the choice of start books goes by Russian.
        LocalizController::CurrentLanguage = LocalizController::Language::Russian;
    }
    // The page gets a second's worth of frames to enter before SetValues starts placing the
    // covers. The empty value is enough, since the chooser finds its books itself.
    FirstStoryHandler& chooser() {
        FirstStoryHandler* made = FirstStoryHandler::CreateFirstStoryUnit();
        EXPECT_NE(made, nullptr);
        made->Show();
        step(kFps);
        made->SetValues(std::any{});
        return *made;
    }
    static std::vector<CoverBookHandler*> covers(const FirstStoryHandler& c) {
        std::vector<CoverBookHandler*> out;
        // A cover sits inside a cell of the grid and not directly under the parent, so each cell
        // is searched downwards. Cells without a cover are skipped.
        for (size_t i = 0; i < c.parentCovers->childCount(); ++i)
            if (auto* cover = c.parentCovers->child(i)->getComponentInChildren<CoverBookHandler>())
                out.push_back(cover);
        return out;
    }
};

TEST_F(ShelvesFirstStory, TheFirstMatchingEntrysBooksArriveOneAtATimeFromAlternatingSides) {
    FirstStoryHandler& c = chooser();
    EXPECT_EQ(FirstStoryHandler::startBook(),
              (std::vector<std::string>{"Ghosts_NY", "Space_1", "Cyberpunk_1"}))
        << "only the first entry carrying \"ru\" counts";
    // Number of covers on the previous frame. A frame may add at most one, and when it does, the
    // cover at seen - 1 must have finished its entry; the first cover has none before it to check.
    size_t seen = 0;
    for (int frame = 0; frame < 2 * kFps; ++frame) {
        step();
        const auto placed = covers(c);
        ASSERT_LE(placed.size(), seen + 1);
        if (placed.size() > seen && seen > 0) {
            EXPECT_FALSE(placed[seen - 1]->animationHandle().running())
                << "the previous one has finished entering";
        }
        seen = placed.size();
    }
    const auto placed = covers(c);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(ids(placed), "Ghosts_NY Space_1 Cyberpunk_1 ");
    // The side follows the place in the list, starting from the right: even places right, odd
    // places left.
    const DirectionEnum sides[] = {DirectionEnum::RIGHT, DirectionEnum::LEFT, DirectionEnum::RIGHT};
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i]->EntryDirection, sides[i]) << i;
        EXPECT_TRUE(placed[i]->isStartBook);
    }
    auto* grid = c.parentCovers->getComponent<engine::GridLayoutGroup>();
    // The cell is (1080 - 3 * 50) / 2 = 465 wide and keeps an ordinary cover's proportions: 465 *
    // 550 / 400 = 639.375.
    EXPECT_FLOAT_EQ(grid->cellSize().x, 465);
    EXPECT_FLOAT_EQ(grid->cellSize().y, 639.375f);
    EXPECT_FLOAT_EQ(grid->spacing().x, 50);
    EXPECT_FLOAT_EQ(grid->spacing().y, 50);
}

TEST_F(ShelvesFirstStory, TheHomeButtonClosesWithoutLaunchingAndACoverLaunchesItsBook) {
    {
        // The waiting time lets the covers arrive first, so the home button is tried on a full
        // chooser.
        FirstStoryHandler& c = chooser();
        step(2 * kFps);
        c.homeButton->Animation();
        step(kFps);
        EXPECT_TRUE(launched.empty());
        EXPECT_TRUE(UIManager::pages.empty()) << "the chooser has closed";
    }
    step();
    FirstStoryHandler& c = chooser();
    step(2 * kFps);
    // Place 1 is the second start book, Space_1. at() throws if the covers have not arrived by
    // then, instead of reading past the end.
    covers(c).at(1)->getComponent<OnClickButtonAnimation>()->Animation();
    step(kFps);
    EXPECT_EQ(launched, std::vector<std::string>{"Space_1"});
    EXPECT_EQ(topPreview(), nullptr) << "no preview for a start book";
    EXPECT_TRUE(UIManager::pages.empty()) << "the chooser has closed";
}

TEST_F(ShelvesFirstStory, ATagChipShowsANumberSignAndTheTagsText) {
    engine::Object& o = engine->createObject("Tag", canvas);
    auto& chip = o.addComponent<FirstStoryTag>();
    chip.text = &o.addComponent<engine::Text>();
    chip.SetKey("tag_mystic");
    EXPECT_EQ(chip.text->text(), "#" + Localiz::G("tag_mystic"));

    engine::Object& card = engine->createObject("Card", canvas);
    auto& preview = card.addComponent<FirstStoryPreview>();
    engine::Object& container = engine->createObject("Tags", &card);
    // The pattern stands beside the container, not in it, so the container's count takes in only
    // the chips made by Init: two, one for each tag of Space_1.
    engine::Object& pattern = engine->createObject("Pattern", &card);
    auto& patternChip = pattern.addComponent<FirstStoryTag>();
    patternChip.text = &pattern.addComponent<engine::Text>();
    preview.tagTemplate = &patternChip;
    preview.tagsContainer = &container;
    std::string opened;
    preview.Init(*ServerManager::GetAvailableBookInfo("Space_1"),
                 [&](const std::string& id) { opened = id; });
    ASSERT_EQ(container.childCount(), 2u);
    EXPECT_EQ(container.child(1)->getComponent<FirstStoryTag>()->text->text(),
              "#" + Localiz::G("tag_mystic"));
    // Open hands the book's id to the callback that was given to Init.
    preview.Open();
    EXPECT_EQ(opened, "Space_1");
}

} // namespace
} // namespace units_test
