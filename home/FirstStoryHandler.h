#pragma once
// The first-story chooser: the pop-up in which a new player picks the first book among the
// start books of their language. Its covers come with the shelves; so far it is the unit
// that the start-up creates and shows.
#include "engine/core/TypeRegistry.h"
#include "foundation/BaseUnit.h"

class FirstStoryHandler : public BaseUnit {
  public:
    // A FirstStory unit under the home screen's pop-up parent, neither filled nor shown; none
    // when the template's unit is of another class.
    static FirstStoryHandler* CreateFirstStoryUnit();
    Page* SetValues(const std::any& data) override;
};

ENGINE_REGISTER_COMPONENT(FirstStoryHandler, Page, "FirstStoryHandler");
