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

// A shelf of many books makes covers only around its row's view; the others keep their room,
// so the row is as wide as with every cover made and each cover stands in its book's place,
// wherever the row is scrolled.
TEST_F(ShelvesInstall, ALongRowMakesTheCoversAroundItsViewInTheirBooksPlaces) {
    const char* cycle[] = {"Ghosts_NY", "Dates_Rose", "Space_1"}; // a dating cover is narrower
    std::vector<std::string> books;
    for (int i = 0; i < 30; ++i)
        books.push_back(cycle[i % 3]);
    BookModulesHandler* shelf = BookModulesHandler::InstallAModule(shelves, ServerGenreData("Long", books)).second;
    ASSERT_NE(shelf, nullptr);
    step(kFps);
    ScrollRectEx& row = *shelf->scrollRectEx;
    engine::Object& content = *row.content();
    const auto made = coversOf(*shelf);
    ASSERT_FALSE(made.empty());
    EXPECT_LT(made.size(), books.size() / 2);

    const float spacing = content.getComponent<engine::HorizontalLayoutGroup>()->spacing();
    std::vector<float> slots; // each book's left edge in the row
    float x = 40;             // the template's padding on either side
    for (const std::string& id : books) {
        slots.push_back(x);
        x += made.front()->RectSizeFor(FullBookInfo::IsDate(id)).x + spacing;
    }
    EXPECT_FLOAT_EQ(engine::RectTransform(content).size().x, x - spacing + 40);

    for (float position : {0.0f, 0.37f, 1.0f, 0.0f}) {
        SCOPED_TRACE(position);
        row.setHorizontalNormalizedPosition(position);
        step(2);
        const auto covers = coversOf(*shelf);
        ASSERT_FALSE(covers.empty());
        const float left = engine::RectTransform(content).worldBounds().x;
        const engine::Rect view = engine::RectTransform(row.viewport()).worldBounds();
        size_t book = 0;
        while (book < slots.size() && std::abs(covers.front()->GetRect().worldBounds().x - left - slots[book]) > 0.5f)
            ++book;
        ASSERT_LT(book, slots.size()) << "the first cover stands in no book's place";
        const size_t first = book;
        for (CoverBookHandler* cover : covers) {
            ASSERT_LT(book, books.size());
            EXPECT_EQ(cover->bookID, books[book]);
            EXPECT_NEAR(cover->GetRect().worldBounds().x - left, slots[book], 0.5f);
            ++book;
        }
        // Every book whose room is in view has its cover.
        for (size_t i = 0; i < books.size(); ++i) {
            const float from = left + slots[i], to = from + made.front()->RectSizeFor(FullBookInfo::IsDate(books[i])).x;
            if (to > view.x && from < view.xMax()) EXPECT_TRUE(i >= first && i < book) << "book " << i;
        }
    }
}

// A row far off the screen lets its covers go, keeping its width; back on screen it has them
// again, for the same books.
TEST_F(ShelvesInstall, ARowOffTheScreenHasNoCoversUntilItComesBack) {
    std::vector<std::string> books(12, "Space_1");
    books[0] = "Ghosts_NY";
    std::vector<BookModulesHandler*> placed;
    for (int i = 0; i < 8; ++i) {
        placed.push_back(BookModulesHandler::InstallAModule(shelves, ServerGenreData("Long", books)).second);
        ASSERT_NE(placed.back(), nullptr);
        step(kFps);
    }
    BookModulesHandler& top = *placed.front();
    engine::Object& row = *top.scrollRectEx->content();
    const std::string shown = ids(coversOf(top));
    const float width = engine::RectTransform(row).size().x;
    ASSERT_EQ(shown.rfind("Ghosts_NY ", 0), 0u) << shown;

    homeScroll->setVerticalNormalizedPosition(0); // the last shelves in view
    step(2);
    EXPECT_TRUE(coversOf(top).empty());
    EXPECT_FLOAT_EQ(engine::RectTransform(row).size().x, width);

    homeScroll->setVerticalNormalizedPosition(1);
    step(2);
    EXPECT_EQ(ids(coversOf(top)), shown);
    EXPECT_FLOAT_EQ(engine::RectTransform(row).size().x, width);
}

} // namespace
} // namespace units_test
