/*
 * Runs a toast as two coroutines, fade-in with a wait and then fade-out, that share the handle
 * fade_. Show and Hide stop the running one first, so two fades never fight over the alpha.
 */
#include "chat/Tost.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace {

size_t characterCount(const std::string& text) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts as one character.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void Tost::awake() {
    if (!Instance) Instance = this;
    SetAlpha(0);
}

void Tost::SetAlpha(float a) {
    if (tostGroup) tostGroup->setAlpha(a);
}

void Tost::Show(const std::string& message) {
    if (tostGroup) tostGroup->object().setActive(true);
    if (button) button->setInteractable(true);
    if (tostMsg) tostMsg->setText(message);
    fade_.stop();
    fade_ = startRoutine(ShowRoutine());
}

void Tost::Hide() {
    if (button) button->setInteractable(false);
    fade_.stop();
    fade_ = startRoutine(HideRoutine());
}

engine::Routine Tost::ShowRoutine() {
    double t = 0;
    while (t < showTime) {
        t += engine().time().deltaTime();
        SetAlpha(static_cast<float>(std::min(1.0, t / showTime)));
        co_await engine::nextFrame();
    }
    SetAlpha(1);
    const size_t chars = tostMsg ? characterCount(tostMsg->text()) : 0;
    // With the defaults, 40 characters stay for 2 + 0.05 * 40 = 4 seconds.
    co_await engine::waitSeconds(lifeTime + timeForChar * static_cast<double>(chars));
    // Must stay last, since Hide stops fade_, which is this very routine.
    Hide();
}

engine::Routine Tost::HideRoutine() {
    double t = 0;
    while (t < hideTime) {
        t += engine().time().deltaTime();
        SetAlpha(static_cast<float>(std::max(0.0, 1 - t / hideTime)));
        co_await engine::nextFrame();
    }
    SetAlpha(0);
    if (tostGroup) tostGroup->object().setActive(false);
}
