// The home screen manager's list of open pages with the buttons that follow it, and its two
// pop-up makers.
#include "home/UIManager.h"

#include "engine/ui/Button.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/WaitingPopUpHandler.h"
#include "story/FullBookInfo.h"
#include "tests/home/HomeFixture.h"

namespace units_test {
namespace {

// Shows and hides test units, or edits the list directly, and compares the names in
// UIManager::pages and the state of three home buttons with what is expected. Units enter and
// leave the list when their animation ends, so the step counts between checks matter. The pop-up
// test checks parent, content and that an info pop-up stays out of the list.
class HomePages : public HomeTest {
  protected:
    void SetUp() override {
        makeHome();
        home->backButton = &button("Back");
        home->storeButton = &button("Store");
        home->cardCollectionButton = &button("Cards");
        step();
    }
    // The exclusion list is static and outlives the home, so it is cleared to keep one test's
    // entries out of the next.
    void TearDown() override {
        HomeTest::TearDown();
        FullBookInfo::excludeFromSimilarBooks.reset();
    }
    // The Button is added because taps() looks it up on the same object to read whether it can be
    // pressed.
    OnClickButtonAnimation& button(const std::string& name) {
        engine::Object& o = engine->createObject(name, canvas);
        o.addComponent<engine::Button>();
        return o.addComponent<OnClickButtonAnimation>();
    }
    static bool taps(const engine::Ref<OnClickButtonAnimation>& b) {
        return b->getComponent<engine::Button>()->interactable();
    }
    // A reference whose page is gone prints as "-", so a stale entry shows up in the comparison
    // instead of being passed over.
    std::string listed() const {
        std::string out;
        for (const auto& p : UIManager::pages)
            out += (p ? p->object().name() : std::string("-")) + " ";
        return out;
    }
};

TEST_F(HomePages, TheListAndTheButtonsFollowShowingAndHiding) {
    TestUnit& store = unit("Store", UIUnitsNames::Store);
    TestUnit& preview = unit("Preview", UIUnitsNames::BookPreview);
    TestUnit& plain = unit("Plain", UIUnitsNames::None);
    EXPECT_EQ(UnitLinks::PopUpParent(), home->popUpParent.get());

    store.Show();
    preview.Show();
    plain.Show();
    step(4);
    EXPECT_EQ(listed(), "") << "entered only once their entry has ended";
    step();
    EXPECT_EQ(listed(), "Store Preview ") << "a page of kind None is never entered";
    EXPECT_TRUE(taps(home->backButton));
    // The store button is off while the store page is listed; the cards button stays on beside it.
    EXPECT_FALSE(taps(home->storeButton));
    EXPECT_TRUE(taps(home->cardCollectionButton));
    // Seeded by hand so that an unwanted clearing would show. Once the preview has left, the list
    // is emptied but the optional still holds a value.
    FullBookInfo::excludeFromSimilarBooks = std::vector<std::string>{"similar"};
    home->UpdateBackButton();
    EXPECT_EQ(FullBookInfo::excludeFromSimilarBooks->size(), 1u) << "kept while a preview is open";

    preview.Hide();
    step(2);
    EXPECT_EQ(listed(), "Store Preview ") << "the list shrinks when the exit has ended";
    step(3);
    EXPECT_EQ(listed(), "Store ");
    EXPECT_TRUE(FullBookInfo::excludeFromSimilarBooks->empty());
    store.Hide();
    step(5);
    EXPECT_EQ(listed(), "");
    EXPECT_FALSE(taps(home->backButton));
    EXPECT_TRUE(taps(home->storeButton));

    // No page is listed at this point, so the reading state alone turns the back button on.
    home->IsReadingState = true;
    home->UpdateBackButton();
    EXPECT_TRUE(taps(home->backButton)) << "while reading the back button leaves the book";
}

TEST_F(HomePages, AddingAppendsAgainAndRemovingTakesTheFirstEntry) {
    TestUnit& a = unit("A", UIUnitsNames::Settings);
    TestUnit& b = unit("B", UIUnitsNames::Settings);
    home->ToAddRemoveUnitIntoList(&a, true);
    home->ToAddRemoveUnitIntoList(&b, true);
    home->ToAddRemoveUnitIntoList(&a, true);
    EXPECT_EQ(listed(), "A B A ");
    home->ToAddRemoveUnitIntoList(&a, false);
    EXPECT_EQ(listed(), "B A ");
    // Adding null changes nothing, and neither does the second removal of B, which is no longer
    // listed: "B A " becomes "A " and stays so.
    home->ToAddRemoveUnitIntoList(nullptr, true);
    home->ToAddRemoveUnitIntoList(&b, false);
    home->ToAddRemoveUnitIntoList(&b, false);
    EXPECT_EQ(listed(), "A ");
}

TEST_F(HomePages, PopUpsAreMadeUnderThePopUpParent) {
    InfoPopUpHandler* info = UIManager::CreateInfoPopUp(InfoConfig("No connection"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->object().parent(), home->popUpParent.get());
    EXPECT_EQ(info->messageTMP->text(), "No connection");
    // Far more steps than the five an entry takes above, so a late change of opacity or a late
    // listing would be noticed.
    step(20);
    EXPECT_FLOAT_EQ(info->opacityGroup()->alpha(), 1.f) << "as its template is, without an entry";
    EXPECT_EQ(listed(), "");

    WaitingPopUpHandler* waiting = UIManager::CreateWaitingPopUp();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->object().parent(), home->popUpParent.get());
    EXPECT_EQ(waiting->animationType, AnimationType::Loader);
    EXPECT_EQ(WaitingPopUpHandler::waitingPopUp.get(), waiting);
}

} // namespace
} // namespace units_test
