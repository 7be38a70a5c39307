// The chat mode's shared widgets from the packed overlay template: toast timing, the
// bottom-sheet menu's rows, the confirm dialog and the loading spinner.
#include "ChatUiFixture.h"

namespace chat_ui_test {
namespace {

// The constructor calls install(), so the widget instances that the test bodies dereference
// without a null check are in place before a body runs.
class ChatWidgets : public ChatUiTest {
  protected:
    ChatWidgets() { install(); }
};

TEST_F(ChatWidgets, AToastHoldsForItsLifeTimePlusATimePerCharacter) {
    Tost& toast = *Tost::Instance;
    toast.showTime = 0.25f;
    toast.hideTime = 0.25f;
    toast.lifeTime = 2;
    toast.timeForChar = 0.05f;
    engine::OpacityGroup& group = *toast.tostGroup;
    // The text has 20 characters, so the hold is 2 + 20 x 0.05 = 3 s. After the 0.25 s fade-in it
    // ends at 3.25 s, and the fade-out is over at 3.5 s. The checks below fall on both sides of
    // these times.
    toast.Show("twenty characters!!!");
    EXPECT_TRUE(group.object().activeSelf());
    step(8); // the fade-in
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    step(static_cast<int>(2.9 * units_test::kFps));
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f) << "still held at 3.15 s";
    step(static_cast<int>(0.2 * units_test::kFps));
    EXPECT_LT(group.alpha(), 1.0f) << "fading out after 3 s of hold";
    step(10);
    EXPECT_FALSE(group.object().activeSelf());
}

TEST_F(ChatWidgets, ShowingDuringTheFadeOutRestartsFromNearlyTransparent) {
    Tost& toast = *Tost::Instance;
    toast.Show("first");
    toast.Hide();
    step(4);
    const float fading = toast.tostGroup->alpha();
    ASSERT_LT(fading, 1.0f);
    toast.Show("second");
    // No frame runs between Show and this check, so the low alpha is set by the call itself, and
    // the 12 frames after it fade in from there.
    EXPECT_LT(toast.tostGroup->alpha(), 0.2f);
    EXPECT_EQ(toast.tostMsg->text(), "second");
    step(12);
    EXPECT_FLOAT_EQ(toast.tostGroup->alpha(), 1.0f);
}

TEST_F(ChatWidgets, TheSheetBuildsRowsRunsTheChosenOneAndClearsThemOnClose) {
    DownMenu& menu = *DownMenu::Instance();
    std::vector<std::string> ran;
    menu.Init({{"chat_delete", [&] { ran.push_back("delete"); }, true},
               {"chat_report", [&] { ran.push_back("report"); }}});
    menu.Open();
    step(6);
    ASSERT_EQ(menu.buttonList.size(), 2u);
    EXPECT_FALSE(menu.buttonList[0]->line->activeSelf()) << "no divider above the first row";
    EXPECT_TRUE(menu.buttonList[1]->line->activeSelf());
    EXPECT_EQ(menu.buttonList[1]->object().name(), "Button " + Localiz::G("chat_report"));
    EXPECT_FLOAT_EQ(menu.menu->rect().pivot.y, 0.0f);
    EXPECT_FLOAT_EQ(menu.background->color().a, 0.4f);
    // Taken before the press, because closing empties buttonList. A Ref to a destroyed object
    // reads as false, which a check below relies on.
    engine::Ref<MenuButton> first = menu.buttonList[0];

    menu.buttonList[1]->button->press();
    EXPECT_EQ(ran, std::vector<std::string>{"report"});
    step(6);
    EXPECT_TRUE(menu.buttonList.empty());
    EXPECT_FALSE(first) << "the rows are destroyed";
    EXPECT_FALSE(menu.menu->activeSelf());
    EXPECT_FALSE(menu.background->object().activeSelf());
}

TEST_F(ChatWidgets, ADialogWithoutCancelActionOnlyHides) {
    DialogMenu& dialog = *DialogMenu::Instance;
    int confirmed = 0;
    dialog.Open(Localiz::G("chat_confirm_chapter_delete"), [&] { ++confirmed; });
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.infoText->text(), Localiz::G("chat_confirm_chapter_delete"));
    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(confirmed, 0);
    // Opened again after a cancel: a count of 1 shows that the cancelled action was not kept and
    // run along with the new one.
    dialog.Open("again", [&] { ++confirmed; });
    dialog.OnConfirm();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(ChatWidgets, TheSpinnerTurnsAddsADotPerQuarterTurnAndOneHideEndsAnyShows) {
    // The counts are the whole quarter turns in 360 minus the angle: 269 gives 91 / 90, so 1,
    // while 271 gives 89 / 90, so 0. Angle 0 stands for the full turn with 4 dots.
    const std::pair<float, int> dots[] = {{0, 4}, {359, 0}, {271, 0}, {269, 1}, {180, 2}, {90, 3}, {89, 3}};
    for (auto [angle, count] : dots)
        EXPECT_EQ(LoadingView::PointsFor(angle), count) << angle;
    LoadingView& loading = *LoadingView::Instance();
    loading.Show();
    loading.Show();
    step(8); // a quarter turn at 270 degrees a second is 1/3 s
    EXPECT_NE(loading.image->object().rect().rotationZ, 0.0f);
    // rfind with position 0 matches at the start only, so dots may follow the localized word.
    EXPECT_EQ(loading.text->text().rfind(Localiz::G("chat_loading"), 0), 0u);
    loading.Hide();
    EXPECT_FALSE(loading.IsShown());
}

} // namespace
} // namespace chat_ui_test
