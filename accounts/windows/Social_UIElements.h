#pragma once
// The small elements the social windows share: a button with its caption, a reward amount
// with its icon, a spinner that turns in steps, and a fitter that places a body below its
// header.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

class Social_UIElement_Button : public engine::Component {
  public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::TextElement> buttonText;

    // Adds the action to the button's click listeners.
    void OnClick(std::function<void()> action);
    // Drops every action added through OnClick (a window that binds again on a refresh).
    void ClearClicks();
    void SetText(const std::string& text);

    template <class V> void fields(V& v) {
        v("button", button);
        v("buttonText", buttonText);
    }
};

// One reward amount: shown only when the count is above 0.
class Social_UIElement_Reward : public engine::Component {
  public:
    engine::Ref<engine::TextElement> countText;

    void Init(int count);

    template <class V> void fields(V& v) { v("countText", countText); }
};

// Turns its object by `tickAngle` clockwise each time `tickTime` seconds have passed.
class Social_UIElement_LoadingImage : public engine::Component {
  public:
    float tickAngle = 45;
    float tickTime = 0.2f;
    float time = 0;

    void update() override;

    template <class V> void fields(V& v) {
        v("tickAngle", tickAngle);
        v("tickTime", tickTime);
    }
};

// Keeps `body` right below `header`, whose height may change: the body is hidden until the
// first fit, and fitted again at the end of every frame.
class Social_UIElement_ProfileScaler : public engine::Component {
  public:
    engine::Ref<engine::Object> header;
    engine::Ref<engine::Object> body;

    void start() override;

    template <class V> void fields(V& v) {
        v("header", header);
        v("body", body);
    }

  private:
    engine::Routine Fit();
};

ENGINE_REGISTER_COMPONENT(Social_UIElement_Button, engine::Component, "Social_UIElement_Button");
ENGINE_REGISTER_COMPONENT(Social_UIElement_Reward, engine::Component, "Social_UIElement_Reward");
ENGINE_REGISTER_COMPONENT(Social_UIElement_LoadingImage, engine::Component, "Social_UIElement_LoadingImage");
ENGINE_REGISTER_COMPONENT(Social_UIElement_ProfileScaler, engine::Component, "Social_UIElement_ProfileScaler");
