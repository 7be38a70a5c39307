/*
 * Sends the game's quit and link requests to the device set in the one process-wide GameServices,
 * or to the engine's shared device while none is set; a link that fails to open is logged.
 */
#include "foundation/startup/GameServices.h"

#include "engine/device/Device.h"
#include "foundation/OwnDebug.h"

GameServices& GameServices::Current() {
    static GameServices services;
    return services;
}

void GameServices::Quit() {
    engine::Device& device = Current().device ? *Current().device : engine::Device::instance();
    device.quit();
}

void GameServices::OpenUrl(const std::string& url) {
    engine::Device& device = Current().device ? *Current().device : engine::Device::instance();
    if (auto opened = device.openLink(url); !opened)
        OwnDebug::LogError("Cannot open " + url + ": " + opened.error());
}
