/*
 * Creates a text unit in a wrapper box, fills in its text and can reveal it a frame later.
 */
#include "foundation/TextBox.h"

#include "engine/ui/TextElement.h"
#include "foundation/PrefabFactory.h"

std::pair<engine::LayoutElement*, BaseUnit*> TextBox::CreateTextIsideBox(const std::string& txt,
                                                                         engine::Object* parent) {
    auto [element, unit] = PrefabFactory::CreateUnitInsideBox(UIUnitsNames::TextBlock, parent);
    if (unit) unit->SetValues(txt);
    // The cast gives null for a missing unit or one of another class; the pair is then returned
    // but not stored.
    if (auto* box = dynamic_cast<TextBox*>(unit)) box->module = {element, unit};
    return {element, unit};
}

engine::Routine TextBox::SetSizeAndShow() {
    co_await engine::nextFrame();
    if (engine::LayoutElement* wrapper = module.first.get()) wrapper->setFlexibleHeight(1);
    toDestroyParentOnHide = true;
    Show();
}

Page* TextBox::SetValues(const std::any& data) {
    // This form gives null on a type mismatch instead of throwing; a const char* is a mismatch
    // too.
    const auto* text = std::any_cast<std::string>(&data);
    if (auto* element = object().getComponentInChildren<engine::TextElement>())
        element->setText(text ? *text : std::string());
    return this;
}
