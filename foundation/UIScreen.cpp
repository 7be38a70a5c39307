/*
 * Both queries look up their source afresh on each call and keep nothing between calls, so answers
 * move from the device to the UI system once a current engine has one.
 */
#include "foundation/UIScreen.h"

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/ui/UiSystem.h"

namespace UIScreen {

engine::Vec2 Size() {
    if (engine::Engine* e = engine::Engine::current())
        if (engine::UiSystem* ui = engine::UiSystem::of(*e)) return ui->screenSize();
    const auto& d = engine::Device::instance();
    return {static_cast<float>(d.screenWidth()), static_cast<float>(d.screenHeight())};
}

engine::Rect SafeArea() {
    if (engine::Engine* e = engine::Engine::current())
        if (engine::UiSystem* ui = engine::UiSystem::of(*e)) return ui->safeArea();
    return engine::Device::instance().safeArea();
}

} // namespace UIScreen
