// The message pop-up, its buttons, the waiting pop-up and the text block, made from the
// packed templates and driven by taps through the UI toolkit.
#include "UnitsFixture.h"

#include "engine/ui/LayoutGroups.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"
#include "foundation/TextBox.h"
#include "foundation/WaitingPopUpHandler.h"

namespace units_test {
namespace {

// Builds pop-ups through their public factories, taps them through the UI toolkit and checks what
// shows, what runs and what is destroyed. Most tests call make, which creates a message pop-up
// under the canvas, fills it from a config and steps one frame for layout. Taps only start things:
// the press and exit animations need further step calls before their results can be read. hidden
// counts runs of the hide action a test passes in, and listCalls records calls to the add/remove
// hook. Pop-ups destroy themselves on closing, so tests keep an engine::Ref to the object when
// they must look at it afterwards.
class MessagePopUp : public UnitTest {
  protected:
    int hidden = 0;
    std::string listCalls;
    void SetUp() override {
        // The lambda captures the fixture, so it must not be called after the test object is gone.
        // Words are appended in call order, and a listCalls that is still empty means the hook
        // never ran.
        UnitLinks::ToAddRemoveUnitIntoList = [this](Page*, bool toAdd) {
            listCalls += toAdd ? "add " : "remove ";
        };
        step(); // canvas sized
    }
    InfoPopUpHandler& make(const InfoConfig& config) {
        InfoPopUpHandler* p = InfoPopUpHandler::CreateInfoPopUp(canvas);
        EXPECT_NE(p, nullptr);
        p->SetValues(config);
        step(); // layout
        return *p;
    }
    // A tap, then time for the press animation and the exit.
    void tapAndSettle(engine::Object& o) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(ui->tap(o)) << o.path();
        step(30);
    }
    static engine::Object& child(InfoPopUpHandler& p, const std::string& path) {
        engine::Object* o = p.object().findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

TEST_F(MessagePopUp, WithoutButtonsItHasOneOKButtonAndEveryWayOfClosingRunsTheHideActionOnce) {
    for (const char* way : {"ok", "close", "backdrop"}) {
        SCOPED_TRACE(way);
        // The counter belongs to the fixture and would otherwise add up over the three rounds.
        hidden = 0;
        InfoPopUpHandler& p = make(InfoConfig("Check your internet connection.", [this] { ++hidden; }));
        // Taken before the tap, because p dangles once the pop-up is destroyed, while the Ref then
        // tests false.
        engine::Ref<engine::Object> popUp = &p.object();
        ASSERT_EQ(p.buttons().size(), 1u);
        ButtonTemplateHandler& ok = *p.buttons()[0];
        EXPECT_EQ(ok.actionNameText->text(), "OK");
        EXPECT_FALSE(ok.currencyeImage->object().activeSelf());
        EXPECT_FALSE(ok.currencyValueText->object().activeSelf());
        EXPECT_FALSE(ok.adVideoImage->object().activeSelf());

        // The backdrop is the root's own button, seen around the panel.
        auto tap = [&] {
            // The lambda reads p again on its second call, so both taps have to happen while the
            // pop-up still exists.
            if (std::string(way) == "ok") return ui->tap(ok.object());
            if (std::string(way) == "close") return ui->tap(p.closeButton->object());
            tapAt({540, 120});
            return true;
        };
        ASSERT_TRUE(tap());
        // A single frame keeps the pop-up alive but already closing, which is the moment a second
        // tap could run the hide action again. The result of that second tap is left unchecked;
        // only the count of 1 matters.
        step();
        tap(); // a second tap while it goes
        step(30);
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(popUp) << "the template destroys the pop-up once hidden";
        EXPECT_EQ(listCalls, "") << "a pop-up made this way is not entered in the list";
    }
}

TEST_F(MessagePopUp, AnInsideTapOnThePanelDoesNotClose) {
    InfoPopUpHandler& p = make(InfoConfig("Message", [this] { ++hidden; }));
    // The message lies inside the panel, so this tap must not reach the root's own button, which
    // would close the pop-up.
    tapAndSettle(child(p, "ContentSizeFitter/Message"));
    EXPECT_EQ(hidden, 0);
    // After 30 frames a started fade would have lowered the opacity, so full alpha shows that no
    // exit began.
    EXPECT_FLOAT_EQ(p.opacityGroup()->alpha(), 1.f);
}

TEST_F(MessagePopUp, ButtonsShowTheirCaptionsAndCostsAndActBeforeThePopUpGoes) {
    std::string acted;
    // Two forms of config are used: a price with its shop section, or a flag for an advert. The
    // actions write to acted by reference, so acted has to outlive the pop-ups.
    std::vector<ButtonTemplateConfig> buttons = {
        ButtonTemplateConfig([&] { acted += "buy "; }, "Buy", 5, EShopSection::Tickets),
        ButtonTemplateConfig([&] { acted += "watch "; }, "Watch", true),
        ButtonTemplateConfig([&] { acted += "later "; }, "Later", 0, EShopSection::Hearts),
    };
    // Icon, value and ad say which parts are switched on, while sprite and value text are checked
    // even on hidden parts. "Later" costs 0, so its heart icon and "0" are set but not shown;
    // "Watch" is given no price and ends up with the same hidden pair.
    struct Expect {
        const char* caption;
        bool icon, value, ad;
        const char* sprite;
        const char* valueText;
    } expected[] = {{"Buy", true, true, false, "ticket_icon", "5"},
                    {"Watch", true, false, true, "heart_icon0", "0"},
                    {"Later", false, false, false, "heart_icon0", "0"}};

    // One tap closes the whole pop-up, so trying three buttons takes three pop-ups built from the
    // same button configs.
    for (int pressed = 0; pressed < 3; ++pressed) {
        SCOPED_TRACE(pressed);
        acted.clear();
        hidden = 0;
        InfoConfig config("Spend?", std::optional<std::string>("Store"), buttons);
        // Set only to prove that it stays unused: the check at the end of the round expects hidden
        // to be 0.
        config.actionToAdOnHide = [this] { ++hidden; };
        InfoPopUpHandler& p = make(config);
        ASSERT_EQ(p.buttons().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const ButtonTemplateHandler& b = *p.buttons()[i];
            const Expect& e = expected[i];
            EXPECT_EQ(b.actionNameText->text(), e.caption);
            EXPECT_EQ(b.currencyeImage->object().activeSelf(), e.icon) << e.caption;
            EXPECT_EQ(b.currencyValueText->object().activeSelf(), e.value) << e.caption;
            EXPECT_EQ(b.adVideoImage->object().activeSelf(), e.ad) << e.caption;
            // Must be fatal, since the next line dereferences the sprite.
            ASSERT_TRUE(b.currencyeImage->sprite());
            EXPECT_EQ(b.currencyeImage->sprite()->name, e.sprite);
            EXPECT_EQ(b.currencyValueText->text(), e.valueText);
        }
        engine::Ref<engine::Object> popUp = &p.object();
        engine::Object& button = p.buttons()[pressed]->object();
        ASSERT_TRUE(ui->tap(button));
        // Nothing may have run after 4 frames and the action must have run after 9, so the press
        // animation has to end between the two. A change to its length needs these steps adjusted.
        step(4);
        EXPECT_EQ(acted, "") << "the button acts when its press animation has ended";
        step(5);
        EXPECT_EQ(acted, std::string(expected[pressed].caption) == "Buy"     ? "buy "
                         : std::string(expected[pressed].caption) == "Watch" ? "watch "
                                                                             : "later ");
        step(20);
        EXPECT_FALSE(popUp);
        EXPECT_EQ(hidden, 0) << "buttons given by the config do not run the action on hide";
    }
}

TEST_F(MessagePopUp, OnlyTheFirstOfTwoButtonsTappedTogetherActs) {
    std::string acted;
    InfoPopUpHandler& p = make(InfoConfig(
        "Spend?", std::vector<ButtonTemplateConfig>{
                      ButtonTemplateConfig([&] { acted += "buy "; }, "Buy", 5, EShopSection::Tickets),
                      ButtonTemplateConfig([&] { acted += "other "; }, "Other", 3, EShopSection::Hearts)}));
    // The three taps fall within two frames, well before the first button acts, so they compete
    // during one press animation. Only "buy " may be recorded: neither the other button nor the
    // repeated tap gets through.
    ui->tap(p.buttons()[0]->object());
    step();
    ui->tap(p.buttons()[1]->object());
    step();
    ui->tap(p.buttons()[0]->object()); // a double tap
    step(30);
    EXPECT_EQ(acted, "buy ");
}

TEST_F(MessagePopUp, TitleAlignmentAndPadding) {
    // Bottom padding follows the number of buttons in the config, not the number shown: with 0
    // configured it is 100 although an OK button appears, and with 1 or 2 it is 150.
    struct Case {
        std::optional<std::string> title;
        int buttons;
        bool titleShown;
        float bottomPadding;
    } cases[] = {
        {std::string("Store"), 0, true, 100}, {std::string(""), 2, false, 150}, {std::nullopt, 1, true, 150}};
    for (const Case& c : cases) {
        // The buttons get an empty action because this test never taps them.
        InfoConfig config("Line one", c.title,
                          std::vector<ButtonTemplateConfig>(c.buttons, ButtonTemplateConfig({}, "B", false)));
        if (!c.title) config.title.reset(); // none, not the "Warning" default
        config.textAlignmentOptions = 513;
        InfoPopUpHandler& p = make(config);
        EXPECT_EQ(p.titleTMP->object().activeSelf(), c.titleShown);
        // With no title at all the title object stays switched on and its text is empty.
        EXPECT_EQ(p.titleTMP->text(), c.title.value_or(""));
        EXPECT_EQ(p.messageTMP->text(), "Line one");
        EXPECT_EQ(p.messageTMP->alignment(), 513);
        auto* group = child(p, "ContentSizeFitter").getComponent<engine::VerticalLayoutGroup>();
        EXPECT_FLOAT_EQ(group->padding().bottom, c.bottomPadding);
        EXPECT_EQ(p.buttons().size(), static_cast<size_t>(c.buttons == 0 ? 1 : c.buttons));
        // Destroyed directly, without the exit animation; the step lets the removal happen before
        // the next case builds its pop-up.
        engine->destroy(p.object());
        step();
    }
}

TEST_F(MessagePopUp, TheDefaultTitleIsTheLocalisedWarning) {
    // Leaving the title out and passing nullopt both give the localised word; only the config
    // built without arguments has no title. Comparing with Localiz::G keeps the test independent
    // of the language in use.
    EXPECT_EQ(InfoConfig("m").title, Localiz::G("Warning"));
    EXPECT_EQ(InfoConfig("m", std::string("T")).title, "T");
    EXPECT_EQ(InfoConfig("m", std::nullopt, {}).title, Localiz::G("Warning"));
    EXPECT_FALSE(InfoConfig().title.has_value());
}

TEST_F(MessagePopUp, RefusesDataThatIsNotAConfigAndShowsTheCurrencyPanel) {
    InfoPopUpHandler* p = InfoPopUpHandler::CreateInfoPopUp(canvas);
    ASSERT_NE(p, nullptr);
    // SetValues accepts data of any type and checks it at run time. The try block is there because
    // the exact message is compared, not just the fact of an exception.
    try {
        p->SetValues(std::string("text"));
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "InfoConfig for InfoPopUp is Null!");
    }
    // The refused data must leave nothing half built, and the same pop-up is used again below. The
    // first number goes to the hearts and the second to the tickets.
    EXPECT_TRUE(p->buttons().empty());
    p->ToShowCurrencyPanel(12, 3);
    EXPECT_TRUE(p->CurrencyPanel->activeInHierarchy());
    EXPECT_EQ(p->HeartCount->text(), "12");
    EXPECT_EQ(p->TicketsCount->text(), "3");
}

TEST_F(MessagePopUp, WaitingPopUpLooks) {
    struct Case {
        // The look may come as the enum value or as a string holding its name or its number: "1"
        // gives BlackCircle just as the name does. An unknown word such as "Spinner" falls back to
        // RedCircle.
        std::any data;
        AnimationType look;
    } cases[] = {{AnimationType::Loader, AnimationType::Loader},
                 {std::string("BlackCircle"), AnimationType::BlackCircle},
                 {std::string("1"), AnimationType::BlackCircle},
                 {std::string("RedCircle"), AnimationType::RedCircle},
                 {std::string("Spinner"), AnimationType::RedCircle},
                 {std::string(""), AnimationType::RedCircle}};
    // One pop-up serves every row, so SetValues must also switch off the look left by the row
    // before.
    WaitingPopUpHandler* w = WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, canvas);
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        w->SetValues(c.data);
        EXPECT_EQ(w->animationType, c.look);
        EXPECT_EQ(w->redCircle->activeSelf(), c.look == AnimationType::RedCircle);
        EXPECT_EQ(w->blackCircle->activeSelf(), c.look == AnimationType::BlackCircle);
        EXPECT_EQ(w->loader->activeSelf(), c.look == AnimationType::Loader);
    }
}

TEST_F(MessagePopUp, OneWaitingPopUpIsKnownAtATime) {
    WaitingPopUpHandler* first = WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, canvas);
    // Creating the second pop-up takes over the static waitingPopUp but does not destroy the
    // first, which is still shown and hidden through its own pointer below.
    WaitingPopUpHandler* second = WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::RedCircle, canvas);
    ASSERT_TRUE(first && second);
    engine::Ref<engine::Object> firstObject = &first->object(), secondObject = &second->object();
    EXPECT_EQ(WaitingPopUpHandler::waitingPopUp.get(), second);
    first->Show();
    second->Show();
    step(12);
    EXPECT_EQ(listCalls, "") << "the waiting pop-up never enters the list of open pages";

    first->Hide(); // no longer the known one, and still clears it
    step(12);
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(WaitingPopUpHandler::waitingPopUp.get(), nullptr);
    EXPECT_TRUE(secondObject);
    second->Hide();
    step(12);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(listCalls, "");
}

TEST_F(MessagePopUp, ATextBlockFillsItsBoxAndTakesItAlongWhenHidden) {
    // The result is a pair: the layout element that acts as the box, and the text unit placed
    // inside it as a child.
    auto [element, unit] = TextBox::CreateTextIsideBox("A long description", canvas);
    ASSERT_TRUE(element && unit);
    auto* box = dynamic_cast<TextBox*>(unit);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(unit->object().parent(), &element->object());
    EXPECT_EQ(unit->object().getComponent<engine::RichText>()->text(), "A long description");
    EXPECT_EQ(box->module.first.get(), element);
    box->SetValues(42);
    EXPECT_EQ(unit->object().getComponent<engine::RichText>()->text(), "")
        << "anything but a text empties it";
    engine::Ref<engine::Object> wrapper = &element->object();
    // SetSizeAndShow is a routine whose effect comes a frame later: toDestroyParentOnHide is still
    // false right after the start and true after one step, together with the flexible height.
    box->startRoutine(box->SetSizeAndShow());
    EXPECT_FALSE(box->toDestroyParentOnHide);
    step();
    EXPECT_FLOAT_EQ(element->flexibleHeight(), 1);
    EXPECT_TRUE(box->toDestroyParentOnHide);
    step(12);
    // With the flag set, hiding the text also destroys the box around it, which the wrapper Ref
    // shows.
    box->Hide();
    step(12);
    EXPECT_FALSE(wrapper);
}

TEST_F(MessagePopUp, MissingTemplatesAreErrorsAndCreateNothing) {
    // Compared at the end, so a factory that adds an object to the canvas before it throws would
    // be noticed.
    const size_t before = canvas->childCount();
    struct Case {
        std::function<void()> create;
        const char* message;
    } cases[] = {
        {[&] { PrefabFactory::CreateBaseUnit(UIUnitsNames::Store, canvas); }, "UIMenuUnits Store not found!"},
        {[&] { PrefabFactory::CreateUnitInsideBox(UIUnitsNames::Slots, canvas); },
         "UIMenuUnits Slots not found!"},
        {[&] { PrefabFactory::CreatePrefab("NoSuchPrefab", canvas); }, "Prefab NoSuchPrefab not found!"},
    };
    for (const Case& c : cases) {
        try {
            c.create();
            // Non-fatal, so the remaining cases still run when one factory fails to throw.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(canvas->childCount(), before);
}

} // namespace
} // namespace units_test
