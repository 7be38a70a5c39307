#pragma once
// A text block shown inside a wrapper box that sizes itself to its text; hiding it
// destroys the box with it (the book preview's foldable description).
#include "engine/ui/LayoutElement.h"
#include "foundation/BaseUnit.h"

#include <utility>

class TextBox : public BaseUnit {
  public:
    // The wrapper box's layout element and the unit itself.
    std::pair<engine::Ref<engine::LayoutElement>, engine::Ref<BaseUnit>> module;

    static std::pair<engine::LayoutElement*, BaseUnit*> CreateTextIsideBox(const std::string& txt,
                                                                           engine::Object* parent);
    // Waits a frame, lets the wrapper grow, marks the box to go with the unit, then shows.
    engine::Routine SetSizeAndShow();
    // The first active text element at or below the unit gets `data` when it is a text,
    // else the empty text.
    Page* SetValues(const std::any& data) override;
};

ENGINE_REGISTER_COMPONENT(TextBox, Page, "TextBox");
