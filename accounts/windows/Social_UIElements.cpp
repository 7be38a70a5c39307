/*
 * Runs the shared window elements. Click actions are registered with the element as owner, so
 * ClearClicks can drop them together, while the spinner advances from the frame update and the
 * fitter from an endless routine.
 */
#include "accounts/windows/Social_UIElements.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

void Social_UIElement_Button::OnClick(std::function<void()> action) {
    if (button && action) button->onClick().add(*this, std::move(action));
}

void Social_UIElement_Button::ClearClicks() {
    if (button) button->onClick().removeOwner(*this);
}

void Social_UIElement_Button::SetText(const std::string& text) {
    if (buttonText) buttonText->setText(text);
}

void Social_UIElement_Reward::Init(int count) {
    object().setActive(count > 0);
    if (countText) countText->setText(std::to_string(count));
}

void Social_UIElement_LoadingImage::update() {
    time += static_cast<float>(engine().time().deltaTime());
    if (time < tickTime) return;
    object().setRotationZ(object().rect().rotationZ - tickAngle);
    // The surplus is dropped, so with 45 degrees and 0.2 s a full turn takes 8 steps and at least
    // 1.6 s.
    time = 0;
}

void Social_UIElement_ProfileScaler::start() {
    if (body) body->setActive(false);
    startRoutine(Fit());
}

engine::Routine Social_UIElement_ProfileScaler::Fit() {
    for (;;) {
        co_await engine::endOfFrame();
        if (header && body) {
            engine::RectTransform rect(*body);
            // A header 120 high puts the body's top edge at -120.
            rect.setOffsetMax({0, -engine::RectTransform(*header).height()});
            body->setActive(true);
        }
        co_await engine::nextFrame();
    }
}
