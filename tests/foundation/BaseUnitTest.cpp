// What a unit does after showing and hiding: the list of open pages (through the home
// screen's hook, recorded here) and the destroy flags, which act at the end of the frame.
#include "UnitsFixture.h"

#include "foundation/BaseUnit.h"

namespace units_test {
namespace {

// The smallest unit that can be created: it ignores the values it is given and returns itself.
struct PlainUnit : BaseUnit {
    Page* SetValues(const std::any&) override { return this; }
};

class BaseUnitTest : public UnitTest {
  protected:
    // Log of the hook's calls in order, each entry followed by a space, which the expected strings
    // include.
    std::string calls;
    void SetUp() override {
        // The hook is shared by all units and captures this fixture, so each test has to set it
        // again to write into its own log.
        UnitLinks::ToAddRemoveUnitIntoList = [this](Page* unit, bool toAdd) {
            calls += std::string(toAdd ? "add:" : "remove:") + (unit ? unit->object().name() : "none") + " ";
        };
    }
    PlainUnit& unit(const std::string& name, engine::Object* parent = nullptr) {
        PlainUnit& u = page<PlainUnit>(name, parent);
        u.ToAddRemoveUnitIntoPagesList = true;
        u.unitName = UIUnitsNames::Store;
        return u;
    }
};

TEST_F(BaseUnitTest, EntersTheListAfterShowingAndLeavesItAfterHiding) {
    PlainUnit& u = unit("Store");
    u.Show();
    // The entry takes five frames: nothing is reported after four, and the fifth makes the call.
    step(4);
    EXPECT_EQ(calls, "") << "only once the entry has ended";
    step();
    EXPECT_EQ(calls, "add:Store ");
    u.Hide();
    step(5);
    EXPECT_EQ(calls, "add:Store remove:Store ");
}

TEST_F(BaseUnitTest, SwitchingOnAgainDoesNotAddTheHandlersTwice) {
    PlainUnit& u = unit("Store");
    // If each switch-on added the handlers again, one showing would log several adds.
    for (int i = 0; i < 3; ++i) {
        u.object().setActive(false);
        u.object().setActive(true);
    }
    u.Show();
    step(6);
    u.Hide();
    step(6);
    EXPECT_EQ(calls, "add:Store remove:Store ");
}

// With both modes at DO_NOTHING no animation ends, and listing and destruction both hang on that
// end. Even a unit flagged for destruction therefore survives hiding.
TEST_F(BaseUnitTest, WithoutAnimationsNothingEntersOrLeaves) {
    PlainUnit& u = unit("Store");
    u.toDestroyUnitOnHide = true;
    u.EntryMode = EntryMode::DO_NOTHING;
    u.ExitMode = EntryMode::DO_NOTHING;
    // A Ref tests false once its object is destroyed, so it can be checked when a plain reference
    // could not.
    engine::Ref<engine::Object> kept = &u.object();
    u.Show();
    step(10);
    u.Hide();
    step(10);
    EXPECT_EQ(calls, "");
    EXPECT_TRUE(kept);
}

TEST_F(BaseUnitTest, DestroyFlagsActAtTheEndOfTheFrame) {
    struct Case {
        bool destroyParent, destroyUnit;
        // The unit is a child of the box, so destroying the parent takes the unit along even with
        // its own flag off.
        bool boxGone, unitGone;
    } cases[] = {{false, false, false, false},
                 {false, true, false, true},
                 {true, false, true, true},
                 {true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << c.destroyParent << " unit " << c.destroyUnit);
        calls.clear();
        engine::Object& box = engine->createObject("Box", canvas);
        PlainUnit& u = unit("Store", &box);
        u.toDestroyParentOnHide = c.destroyParent;
        u.toDestroyUnitOnHide = c.destroyUnit;
        engine::Ref<engine::Object> boxRef = &box, unitRef = &u.object();
        bool aliveAtPostHide = false;
        // Runs when the exit ends and records whether both objects still exist then; the checks
        // after the step see the state once that frame is over.
        u.PostHideAction.add([&](Page* p) { aliveAtPostHide = p && unitRef && boxRef; });
        u.Show();
        step(6);
        u.Hide();
        step(5);
        EXPECT_TRUE(aliveAtPostHide) << "the removal and later listeners still find the unit";
        EXPECT_EQ(calls, "add:Store remove:Store ");
        EXPECT_EQ(!boxRef, c.boxGone);
        EXPECT_EQ(!unitRef, c.unitGone);
        // Clears away what the case left alive, and the step after it lets the frame finish before
        // the next case builds a new box.
        if (boxRef) engine->destroy(box);
        step();
    }
}

TEST_F(BaseUnitTest, ShownAgainWhileLeavingStaysAndStaysListed) {
    PlainUnit& u = unit("Store");
    u.toDestroyUnitOnHide = true;
    engine::Ref<engine::Object> kept = &u.object();
    u.Show();
    step(6);
    u.Hide();
    // Two of the five exit frames have run, so the second Show cuts the exit short. Its end never
    // comes, and with it neither the removal nor the destruction.
    step(2);
    u.Show();
    step(10);
    EXPECT_TRUE(kept);
    EXPECT_EQ(calls, "add:Store add:Store ") << "shown twice, never hidden to the end";
}

} // namespace
} // namespace units_test
