// The home's genre shelves: built from the catalogue in order, each after the previous one
// has slid in, with their covers, titles, heights and alternating entry sides, the view
// driven down while they arrive and back to the top at the end.
#include "tests/home/ShelvesFixture.h"

namespace units_test {
namespace {

using ShelvesInstall = ShelvesTest;

TEST_F(ShelvesInstall, ShelvesFollowTheCatalogueOneAfterTheOtherWithTheirCovers) {
    home->installGenreModules(shelves);
    // Each frame: never more than one shelf still sliding in.
    size_t seen = 0;
    for (int frame = 0; frame < 3 * kFps; ++frame) {
        step();
        const auto placed = placedShelves();
        ASSERT_LE(placed.size(), seen + 1) << "frame " << frame;
        if (placed.size() > seen) {
            for (size_t i = 0; i + 1 < placed.size(); ++i)
                EXPECT_FALSE(placed[i]->animationHandle().running()) << "shelf " << i << " still entering";
            seen = placed.size();
        }
    }
    const auto placed = placedShelves();
    ASSERT_EQ(placed.size(), 4u);

    struct Expected {
        const char* genre;
        const char* covers;
        DirectionEnum entry;
    } expected[] = {
        {"Popular", "Ghosts_NY Space_1 ", DirectionEnum::RIGHT}, // a placeholder and an unknown id skipped
        {"Mystic", "Ghosts_1 Ghosts_NY ", DirectionEnum::LEFT},  // one book on two shelves
        {"Dating", "Dates_Heidi Dates_Rose ", DirectionEnum::RIGHT},
        {"Empty", "", DirectionEnum::LEFT},
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(expected[i].genre);
        EXPECT_EQ(placed[i]->genresNameText->text(),
                  Localiz::G(std::string("GenreName_") + expected[i].genre));
        EXPECT_EQ(ids(coversOf(*placed[i])), expected[i].covers);
        EXPECT_EQ(placed[i]->EntryDirection, expected[i].entry);
        EXPECT_TRUE(placed[i]->toDestroyParentOnHide);
    }
    EXPECT_EQ(CoverBookHandler::AllCoverBooks.size(), 6u);

    // The wrapper's height: the shelf's spacing plus its parts; the row takes the first
    // cover's height (an ordinary 550 or a dating 300), an empty shelf keeps the template's.
    auto wrapperHeight = [](BookModulesHandler* shelf) {
        return shelf->moduleInBox.first->preferredHeight();
    };
    const float title = placed[0]->layoutElements[0]->preferredHeight();
    const float spacing = placed[0]->getComponent<engine::VerticalLayoutGroup>()->spacing();
    EXPECT_FLOAT_EQ(wrapperHeight(placed[0]), spacing + title + 550);
    EXPECT_FLOAT_EQ(wrapperHeight(placed[2]), spacing + title + 300);
    EXPECT_FLOAT_EQ(placed[3]->layoutElements[1]->preferredHeight(), 550);
    EXPECT_FALSE(placed[3]->preferedHeightSet);
    EXPECT_TRUE(placed[0]->preferedHeightSet);
}

TEST_F(ShelvesInstall, TheViewMovesDownWhileShelvesArriveAndReturnsToTheTop) {
    home->installGenreModules(shelves);
    step();
    EXPECT_EQ(BookModulesHandler::scroll.get(), homeScroll);
    float lowest = 1;
    for (int frame = 0; frame < 4 * kFps; ++frame) {
        step();
        lowest = std::min(lowest, homeScroll->verticalNormalizedPosition());
    }
    EXPECT_LT(lowest, 0.5f) << "the view went down while the shelves arrived";
    EXPECT_FLOAT_EQ(homeScroll->verticalNormalizedPosition(), 1.f);
    EXPECT_FALSE(BookModulesHandler::scrollingCouratine.running());
}

TEST_F(ShelvesInstall, AResetMidEntryRebuildsTheShelvesOnceWithoutWaitingForTheLostOne) {
    home->installGenreModules(shelves);
    step(2); // the first shelf is still sliding in
    ASSERT_EQ(placedShelves().size(), 1u);
    ASSERT_FALSE(BookModulesHandler::wasShown);
    engine::destroyAllChildren(*shelves);
    home->installGenreModules(shelves);
    step(4 * kFps);
    const auto placed = placedShelves();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0]->genresNameText->text(), Localiz::G("GenreName_Popular"));
    EXPECT_EQ(CoverBookHandler::AllCoverBooks.size(), 6u);
}

TEST_F(ShelvesInstall, CoversOfTheLastOpenedBookAreRefreshedOnTheWayHome) {
    EXPECT_FALSE(CoverBookHandler::GetCurrentBook().has_value()) << "no list yet";
    openedBooks({});
    EXPECT_FALSE(CoverBookHandler::GetCurrentBook().has_value()) << "an empty list";
    installShelves();
    openedBooks({"Space_1", "Ghosts_NY"});
    const auto current = CoverBookHandler::GetCurrentBook();
    ASSERT_TRUE(current.has_value());
    ASSERT_EQ(current->size(), 2u) << "the book stands on two shelves";

    setProgress("Ghosts_NY", ReadingProgress::Pause, 2, 1);
    home->ToSwitchMenuOnState(MenuStates::Home, nullptr);
    for (CoverBookHandler* cover : *current) {
        EXPECT_TRUE(cover->readingStateImage->object().activeSelf());
        EXPECT_EQ(cover->chapterCount->text(), "1/3");
    }
}

} // namespace
} // namespace units_test
