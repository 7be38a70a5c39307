/*
 * Ties the UI component classes to the string names the type registry knows them by, and exposes a
 * few of their methods by name as well. It runs from the UiSystem constructor, so it is called
 * again for each engine that gets a UI.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteLayer.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void registerUiComponents() {
    // Each line gives the class, the class it extends and its name. Where the second class is
    // itself in this list, as with Graphic, Image, TextElement and Selectable, its line comes
    // before the ones that build on it; put new types after their base to keep that order.
    registerComponent<Canvas, Component>("Canvas");
    registerComponent<Graphic, Component>("Graphic");
    registerComponent<Image, Graphic>("Image");
    registerComponent<RawImage, Graphic>("RawImage");
    registerComponent<SpriteLayer, Image>("SpriteLayer");
    registerComponent<TextOutline, Component>("TextOutline");
    registerComponent<TextElement, Graphic>("TextElement");
    registerComponent<Text, TextElement>("Text");
    registerComponent<RichText, TextElement>("RichText");
    registerComponent<RectMask, Component>("RectMask");
    registerComponent<OpacityGroup, Component>("OpacityGroup");
    registerComponent<LayoutElement, Component>("LayoutElement");
    registerComponent<HorizontalLayoutGroup, Component>("HorizontalLayoutGroup");
    registerComponent<VerticalLayoutGroup, Component>("VerticalLayoutGroup");
    registerComponent<GridLayoutGroup, Component>("GridLayoutGroup");
    registerComponent<ContentSizeFitter, Component>("ContentSizeFitter");
    registerComponent<AspectRatioFitter, Component>("AspectRatioFitter");
    registerComponent<Selectable, Component>("Selectable");
    registerComponent<Button, Selectable>("Button");
    // The name is a literal, separate from the C++ identifier, so renaming the class leaves the
    // registered string as it was.
    registerComponent<Toggle, Selectable>("Toggle");
    registerComponent<ToggleGroup, Component>("ToggleGroup");
    registerComponent<InputField, Selectable>("InputField");
    registerComponent<ScrollView, Component>("ScrollView");
    registerComponent<Dropdown, Component>("Dropdown");
    registerComponent<EventTrigger, Component>("EventTrigger");
    // Methods are registered per class under capitalised names that differ from the C++ spelling.
    // Changing such a string changes what a lookup by name must ask for.
    registerMethod<Button>("Press", &Button::press);
    registerMethod<InputField>("Activate", &InputField::activate);
    registerMethod<ScrollView>("StopMovement", &ScrollView::stopMovement);
    // This is a method name on Dropdown, separate from the Toggle component registered above.
    registerMethod<Dropdown>("Toggle", &Dropdown::toggle);
    registerMethod<Dropdown>("Hide", &Dropdown::hide);
}

} // namespace engine
