// One cover's faces (size, reading state, badges, texts, coloured title), what a tap on it
// does, and the drag routing of the shelves' scroll views.
#include "engine/ui/Image.h"
#include "foundation/Getter.h"
#include "foundation/OnClickButtonAnimation.h"
#include "home/FirstStoryHandler.h"
#include "tests/home/ShelvesFixture.h"

namespace units_test {
namespace {

// Covers are made directly under the canvas, without a shelf, so what they show comes from the
// catalogue, the save, the previews and the screen size alone.
class ShelvesCover : public ShelvesTest {
  protected:
    // A new cover is bare until SetValues gives it a book. Progress, previews and screen size are
    // read on the way, so a test sets them before it calls this.
    CoverBookHandler& cover(const std::string& id) {
        CoverBookHandler* c = CoverBookHandler::CreateCoverBookUnit(canvas);
        EXPECT_NE(c, nullptr);
        c->SetValues(id);
        return *c;
    }
    // Looks at the object's own flag and not at its parents. For a label inside a block that is
    // hidden as a whole, the tests therefore ask about the label's parent. A null pointer counts
    // as hidden.
    static bool shown(const engine::Object* o) { return o && o->activeSelf(); }
    static bool shown(const engine::Component* c) { return c && c->object().activeSelf(); }
    // A missing image or sprite gives an empty name, so a comparison fails with a readable message
    // instead of a crash.
    static std::string spriteName(const engine::Image* image) {
        return image && image->sprite() ? image->sprite()->name : std::string();
    }
    // Starts the button's animation directly instead of sending a pointer press; the frames that
    // follow let the tap take effect.
    void tap(CoverBookHandler& c) {
        c.getComponent<OnClickButtonAnimation>()->Animation();
        step(kFps / 2);
    }
};

TEST_F(ShelvesCover, ReadingStateBadgesAndChapterTextFollowTheSave) {
    struct Case {
        const char* name;
        ReadingProgress progress;
        const char* icon; // "" = hidden
    } cases[] = {
        {"locked", ReadingProgress::Locked, ""},
        {"paused", ReadingProgress::Pause, "pauseState"},
        {"finished", ReadingProgress::Finished, "finishedState"},
        {"read to the last chapter", ReadingProgress::LastAvailableChapter, "comingSoon"},
    };
    // The chapter counts are the same in each pass, so only the reading state can change the icon.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setProgress("Ghosts_1", c.progress, 2, 1);
        CoverBookHandler& shelfCover = cover("Ghosts_1");
        EXPECT_EQ(shown(shelfCover.readingStateImage.get()), *c.icon != 0);
        if (*c.icon) {
            EXPECT_EQ(spriteName(shelfCover.readingStateImage.get()), c.icon);
        }
        // The text is finished chapters over the total. With 2 started and 1 finished it reads
        // "1/3", so the started count does not show.
        EXPECT_EQ(shelfCover.chapterCount->text(), "1/3");
        EXPECT_EQ(spriteName(shelfCover.substrateImage.get()), "substrate_cover");
        EXPECT_EQ(spriteName(shelfCover.maskImage.get()), "cover_mask");
    }

    // The badges and blocks by book.
    EXPECT_TRUE(shown(cover("Space_1").newStateGO.get())) << "the catalogue marks it new";
    EXPECT_FALSE(shown(cover("Ghosts_1").newStateGO.get()));
    CoverBookHandler& dating = cover("Dates_Rose");
    // The whole block around the label is hidden, not just the text, hence the look at the parent.
    EXPECT_FALSE(shown(dating.chapterCount->object().parent())) << "no chapter progress on dating covers";
    EXPECT_EQ(dating.chapterCount->text(), "");
    CoverBookHandler& foreign = cover("Foreign_1");
    EXPECT_EQ(foreign.languageCod->text(), "ru");
    EXPECT_TRUE(shown(foreign.languageCod->object().parent()));
    EXPECT_FALSE(shown(cover("Ghosts_1").languageCod->object().parent())) << "in the player's language";

    // Refreshed in place when the save changes.
    CoverBookHandler& later = cover("Ghosts_NY");
    EXPECT_FALSE(shown(later.readingStateImage.get()));
    // The save changes after the cover was made. UpdateRedingProgress must bring in both the icon
    // and the count, here 3 finished of 3, on the same object.
    setProgress("Ghosts_NY", ReadingProgress::Finished, 3, 3);
    later.UpdateRedingProgress();
    EXPECT_EQ(spriteName(later.readingStateImage.get()), "finishedState");
    EXPECT_EQ(later.chapterCount->text(), "3/3");
}

TEST_F(ShelvesCover, SizeFollowsTheScreenAndTheDatingCategory) {
    struct Case {
        engine::Vec2 screen;
        const char* book;
        engine::Vec2 size;
    } cases[] = {
        {{1080, 1920}, "Ghosts_1", {400, 550}},
        {{1440, 1920}, "Ghosts_1", {300, 412.5f}}, // aspect 0.75: three quarters
        {{1080, 1920}, "Dates_Heidi", {300, 300}},
        {{1440, 1920}, "Dates_Heidi", {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.screen.x));
        // Set before the cover is made, because the size is checked on a new cover for each case.
        // On 1440 x 1920 the aspect is 0.75, so an ordinary cover shrinks to 400 * 0.75 = 300 by
        // 550 * 0.75 = 412.5, while a dating cover stays 300 square.
        ui->setScreenSize(c.screen);
        CoverBookHandler& made = cover(c.book);
        EXPECT_FLOAT_EQ(made.GetRectSize().x, c.size.x);
        EXPECT_FLOAT_EQ(made.GetRectSize().y, c.size.y);
        // Layout groups place a cover by its preferred size, so this must agree with the rectangle
        // or the row would leave the wrong room for it.
        auto* element = made.getComponent<engine::LayoutElement>();
        EXPECT_FLOAT_EQ(element->preferredWidth(), c.size.x);
        EXPECT_FLOAT_EQ(element->preferredHeight(), c.size.y);
    }
}

TEST_F(ShelvesCover, ACoverWithoutPrintedTitleShowsTheNameInTheBooksColourUnlessItHasALogo) {
    // All three books get a name in their preview, so whether the title shows depends on the book
    // and its logo, not on a name being there. The previews must be in place before the covers are
    // made.
    givePreview("Ghosts_NY", "Ghosts of New York", "A haunted city.", false);
    givePreview("Cyberpunk_1", "Neon Nights", "Rain and chrome.", true);
    givePreview("Space_1", "Starfall", "Far away.", false);

    CoverBookHandler& named = cover("Ghosts_NY");
    EXPECT_EQ(named.bookName->text(), "Ghosts of New York");
    EXPECT_EQ(named.bookName->color(), engine::Color::rgba8(0x61, 0xAF, 0xB5));
    EXPECT_FALSE(shown(named.coverLogoImage.get()));
    EXPECT_NE(named.coverBoookImage->sprite(), nullptr) << "the preview cover";

    CoverBookHandler& logo = cover("Cyberpunk_1");
    EXPECT_TRUE(shown(logo.coverLogoImage.get()));
    // The logo takes the place of the written title, so the text stays empty although the preview
    // carries a name.
    EXPECT_EQ(logo.bookName->text(), "");

    EXPECT_EQ(cover("Space_1").bookName->text(), "") << "its cover carries its title";
}

TEST_F(ShelvesCover, TitleColoursParseAsHtmlHexAndFallBackToWhite) {
    // White is both a valid result and the fallback, so the colour alone cannot tell "fff" from
    // "ZZZZZZ"; the expected log message does. Three digits are doubled, f becoming ff, and in
    // eight digits the last pair is alpha: 80 in hex is 128. Five digits fit no form.
    struct Case {
        const char* hex;
        engine::Color color;
        bool logged;
    } cases[] = {
        {"61AFB5", engine::Color::rgba8(0x61, 0xAF, 0xB5), false},
        {"fff", {1, 1, 1, 1}, false},
        {"FF000080", engine::Color::rgba8(255, 0, 0, 128), false},
        {"ZZZZZZ", {1, 1, 1, 1}, true},
        {"12345", {1, 1, 1, 1}, true},
        {"", {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // A new capture for each case keeps a message of an earlier case from counting for this
        // one.
        engine::log::Capture log;
        EXPECT_EQ(CoverBookHandler::HexToColor(c.hex), c.color);
        EXPECT_EQ(log.contains(std::string("Invalid hex color value: ") + c.hex), c.logged);
    }
    // Replaces the whole table with one unreadable entry, so a bad value and a missing id can both
    // be seen to end in white. The fixture's TearDown resets the table for later tests.
    CoverBookHandler::coverLogoColors = std::map<std::string, std::string>{{"Odd_1", "ZZZZZZ"}};
    engine::log::Capture log;
    EXPECT_EQ(CoverBookHandler::GetCoverLogoColor("Odd_1"), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(CoverBookHandler::GetCoverLogoColor("Not_In_Table"), (engine::Color{1, 1, 1, 1}));
}

TEST_F(ShelvesCover, ATapOpensThePreviewAndAStartBookLaunchesAtOnce) {
    CoverBookHandler& shelfCover = cover("Space_1");
    tap(shelfCover);
    // The tap on an ordinary cover must end in a preview page under the home's parent for created
    // pages, with nothing launched yet.
    PreviewBookHandler* preview = topPreview();
    ASSERT_NE(preview, nullptr) << "the preview has shown and is an open page";
    EXPECT_EQ(preview->object().parent(), home->createdPageParent.get());
    EXPECT_EQ(preview->bookName, "Space_1");
    EXPECT_TRUE(launched.empty());

    // A start book of the chooser: launched without preview, and the chooser closes.
    TestUnit& chooser = unit("Chooser", UIUnitsNames::FirstStory);
    chooser.EntryMode = chooser.ExitMode = EntryMode::FADE;
    chooser.Show();
    step(kFps / 2);
    CoverBookHandler& start = cover("Ghosts_1");
    // Set after the book was given to the cover, so the flag has to be looked at when the tap
    // comes.
    start.isStartBook = true;
    tap(start);
    // The list holds exactly one id, so neither the earlier tap nor the preview has launched
    // anything.
    EXPECT_EQ(launched, std::vector<std::string>{"Ghosts_1"});
    EXPECT_EQ(topPreview(), preview) << "no second preview";
    step(kFps);
    EXPECT_FLOAT_EQ(chooser.opacityGroup()->alpha(), 0) << "the chooser has hidden";
}

// Drag routing: a vertical view around a row that scrolls only sideways.
class ShelvesDrag : public ShelvesTest {
  protected:
    ScrollRectEx* outer = nullptr;
    ScrollRectEx* row = nullptr;
    engine::Object* outerContent = nullptr;
    engine::Object* rowContent = nullptr;

    // The content object is handed back through the reference parameter, and the view scrolls
    // along exactly one axis, chosen by horizontal.
    ScrollRectEx& view(const std::string& name, engine::Object* parent, engine::RectFields rect,
                       bool horizontal, engine::Object*& content, engine::RectFields contentRect) {
        engine::Object& o = engine->createObject(name, parent);
        o.setRect(rect);
        o.addComponent<engine::Image>().setColor({1, 1, 1, 0});
        content = &engine->createObject(name + "Content", &o);
        content->setRect(contentRect);
        auto& scroll = o.addComponent<ScrollRectEx>();
        scroll.setHorizontal(horizontal);
        scroll.setVertical(!horizontal);
        // Unrestricted movement lets the content follow a drag even at its edge, and without
        // inertia it stops on release. A changed position therefore shows which view took the
        // drag.
        scroll.setMovementType(engine::ScrollMovement::Unrestricted);
        scroll.setInertia(false);
        scroll.setContent(content);
        return scroll;
    }
    void SetUp() override {
        ShelvesTest::SetUp();
        engine::RectFields full;
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        engine::RectFields tall;
        tall.anchorMin = {0, 1};
        tall.anchorMax = {1, 1};
        tall.pivot = {0.5f, 1};
        tall.sizeDelta = {0, 4000};
        // The outer view comes first because this call fills outerContent, the parent of the row.
        // The row is a band 500 high at the top of that content, and its own content is 4000 wide.
        outer = &view("Outer", canvas, full, false, outerContent, tall);
        engine::RectFields band = tall;
        band.sizeDelta = {0, 500};
        engine::RectFields wide;
        wide.anchorMin = {0, 0};
        wide.anchorMax = {0, 1};
        wide.pivot = {0, 0.5f};
        wide.sizeDelta = {4000, 0};
        row = &view("Row", outerContent, band, true, rowContent, wide);
        step();
    }
    void drag(engine::Vec2 by) {
        // The point lies over the middle of the row: half of the 1080 width, and 250 below the top
        // edge in a band 500 high. Each drag thus starts on the row, which must decide whether to
        // keep it or pass it on.
        const engine::Vec2 from{540, 1920 - 250};
        // Press, move and release fall in separate frames, so the drag begins, moves and ends one
        // after the other.
        ui->input().pointerDown(from);
        step();
        ui->input().pointerMove({from.x + by.x, from.y + by.y});
        step();
        ui->input().pointerUp({from.x + by.x, from.y + by.y});
        step();
    }
};

TEST_F(ShelvesDrag, ADragAlongTheAxisTheRowDoesNotScrollGoesToTheViewAroundIt) {
    struct Case {
        engine::Vec2 by;
        bool outerMoves, rowMoves;
    } cases[] = {
        {{30, 100}, true, false}, // mostly vertical: the home scrolls
        {{100, 30}, false, true}, // mostly sideways: the row scrolls
        {{60, 60}, false, true},  // a diagonal with equal parts stays with the row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        // Nothing is put back between the cases, so each one compares with the positions just
        // before its own drag.
        const engine::Vec2 outerAt = outerContent->rect().anchoredPosition;
        const engine::Vec2 rowAt = rowContent->rect().anchoredPosition;
        drag(c.by);
        // A drag goes to one view as a whole: with (30, 100) the row must not take the 30 sideways
        // either. Equal parts, as in (60, 60), count as sideways.
        EXPECT_EQ(outerContent->rect().anchoredPosition.y != outerAt.y, c.outerMoves);
        EXPECT_EQ(rowContent->rect().anchoredPosition.x != rowAt.x, c.rowMoves);
        EXPECT_FALSE(row->routeToParent) << "reset when the drag ends";
    }
}

} // namespace
} // namespace units_test
