#pragma once
// A home screen manager on the units fixture's canvas, with the pop-up parent set; each
// suite adds the parents and buttons it needs before the first frame.
#include "foundation/BaseUnit.h"
#include "home/UIManager.h"
#include "tests/foundation/UnitsFixture.h"

namespace units_test {

struct TestUnit : BaseUnit {
    Page* SetValues(const std::any&) override { return this; }
};

class HomeTest : public UnitTest {
  protected:
    UIManager* home = nullptr;

    // Makes the manager; the caller wires its parents, then steps a frame.
    void makeHome() {
        UIManager::ResetForTests();
        UIManager::pages.clear();
        engine::Object& o = engine->createObject("UIManager");
        home = &o.addComponent<UIManager>();
        home->popUpParent = &engine->createObject("PopUps", canvas);
    }
    void TearDown() override {
        UIManager::pages.clear();
        UIManager::storedSettings = nullptr;
        UIManager::ResetForTests();
    }
    // A page that joins the list of open pages as `kind`.
    TestUnit& unit(const std::string& name, UIUnitsNames kind) {
        TestUnit& u = page<TestUnit>(name);
        u.unitName = kind;
        u.ToAddRemoveUnitIntoPagesList = true;
        return u;
    }
};

} // namespace units_test
