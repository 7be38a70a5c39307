#pragma once
// The process's services as the game reaches them once it runs: the HTTP client polled by
// the frame loop, the stored settings, the resources packed with the app, the device, the
// folder of packaged bundle copies and the run's settings. The app (or a test harness)
// fills it before the start-up scene loads.
#include "foundation/startup/GameSettings.h"

#include <filesystem>
#include <string>

namespace engine {
class Device;
class HttpClient;
class Resources;
class StoredSettings;
} // namespace engine

struct GameServices {
    engine::HttpClient* http = nullptr;
    engine::StoredSettings* settings = nullptr;
    const engine::Resources* resources = nullptr;
    engine::Device* device = nullptr;
    std::filesystem::path packagedDataPath;
    std::filesystem::path dataFolder;
    GameSettings config;
    // The text of the fatal error the game stopped on (its pop-up quits when closed), or "".
    std::string fatalError;

    static GameServices& Current();

    // Asks the app to quit (the shell acts on it at the end of the frame).
    static void Quit();
    // Opens an outside address in the browser.
    static void OpenUrl(const std::string& url);
    static const GameSettings& Config() { return Current().config; }
    // The persistent data folder of the game's features (downloaded pictures and the like):
    // a folder of its own inside the data folder, so that emptying it leaves the stored
    // settings, which hold the save, and the analytics log alone.
    std::filesystem::path PersistentDataFolder() const {
        return dataFolder.empty() ? dataFolder : dataFolder / "files";
    }
};
