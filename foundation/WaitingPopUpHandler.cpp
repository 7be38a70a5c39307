/*
 * Creates the waiting pop-up from its template, picks its look and cleans up after it hides. Input
 * of several types is first reduced to text, then parsed into a look, and one of three child
 * objects is switched on to match. The static reference is set on creation and cleared by the hide
 * action, which also destroys the page's object.
 */
#include "foundation/WaitingPopUpHandler.h"

#include "engine/core/Engine.h"
#include "foundation/PrefabFactory.h"
#include "foundation/UnitLinks.h"

#include <charconv>

std::optional<AnimationType> ParseAnimationType(const std::string& text) {
    // The position of a name is its enum value, so this order must follow AnimationType.
    static const char* const names[] = {"RedCircle", "BlackCircle", "Loader"};
    for (int i = 0; i < 3; ++i)
        if (text == names[i]) return static_cast<AnimationType>(i);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "2" is accepted as Loader, while "2x" stops early and is
    // refused.
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
        return static_cast<AnimationType>(value);
    return std::nullopt;
}

namespace {
// any_cast matches the exact stored type, so each accepted form needs its own test; other types
// give an empty text, which SetValues turns into the red circle.
std::string textForm(const std::any& data) {
    if (const auto* t = std::any_cast<AnimationType>(&data)) return std::to_string(static_cast<int>(*t));
    if (const auto* s = std::any_cast<std::string>(&data)) return *s;
    if (const auto* c = std::any_cast<const char*>(&data)) return *c ? *c : "";
    if (const auto* i = std::any_cast<int>(&data)) return std::to_string(*i);
    return {};
}
} // namespace

WaitingPopUpHandler* WaitingPopUpHandler::CreateWaitingPopUp(AnimationType type, engine::Object* parent) {
    auto* unit =
        dynamic_cast<WaitingPopUpHandler*>(PrefabFactory::CreateBaseUnit(UIUnitsNames::Waiting, parent));
    waitingPopUp = unit;
    if (!unit) return nullptr;
    // The enum travels through std::any and its number's text: Loader becomes "2" and is parsed
    // back to Loader.
    unit->SetValues(type);
    unit->PostHideAction.add(*unit, [](Page* page) { PostHideAct(page); });
    return unit;
}

void WaitingPopUpHandler::PostHideAct(Page* page) {
    waitingPopUp = nullptr;
    if (page) engine::destroy(page->object());
}

engine::Object* WaitingPopUpHandler::parentPopUp() {
    return UnitLinks::PopUpParent();
}

Page* WaitingPopUpHandler::SetValues(const std::any& data) {
    animationType = ParseAnimationType(textForm(data)).value_or(AnimationType::RedCircle);
    if (redCircle) redCircle->setActive(animationType == AnimationType::RedCircle);
    if (blackCircle) blackCircle->setActive(animationType == AnimationType::BlackCircle);
    if (loader) loader->setActive(animationType == AnimationType::Loader);
    return this;
}
