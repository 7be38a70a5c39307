/*
 * Gathers what the game needs from the shell and hands it to GameBoot. The order in start is
 * settings file and overrides, stored settings, HTTP client, assets, then the boot, and a failure
 * on the way returns before the game begins. The services passed on hold plain pointers to members
 * of GameLaunch, so it has to outlive their use.
 */
#include "app/GameLaunch.h"

#include "engine/device/Device.h"
#include "app/boot/GameBoot.h"
#include "foundation/startup/GameServices.h"

#include <fstream>
#include <sstream>

namespace app {

// A missing default file is no error and leaves the built-in settings, but a file named on the
// command line must be readable. Text that doesn't parse fails in both cases.
engine::Result<GameSettings> loadGameSettings(const AppOptions& options) {
    std::string path = options.settingsFile;
    if (path.empty()) path = (std::filesystem::path(options.resourcesDir) / "settings.json").string();
    GameSettings settings;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        auto read = GameSettings::FromJson(text.str());
        if (!read) return engine::fail(path + ": " + read.error());
        settings = std::move(read.value());
    } else if (!options.settingsFile.empty()) {
        return engine::fail("cannot read " + path);
    }
    for (const std::string& kv : options.overrides) {
        // Splits at the first "=", so a value may contain more: "k=a=b" sets k to "a=b".
        // parseOptions has made sure that there is one.
        const size_t eq = kv.find('=');
        if (!settings.Set(kv.substr(0, eq), kv.substr(eq + 1))) return engine::fail("bad setting: " + kv);
    }
    return settings;
}

engine::Result<void> GameLaunch::start(engine::Engine& engine, const AppOptions& options,
                                       const engine::Resources& resources, engine::UiAssets& pictures,
                                       const engine::DataFolder& data) {
    auto config = loadGameSettings(options);
    if (!config) return engine::fail(config.error());
    auto stored = engine::StoredSettings::open((data.root() / "settings.db").string());
    if (!stored) return engine::fail("stored settings: " + stored.error());
    settings_.emplace(std::move(stored.value()));
    if (options.acceptTerms) {
        // An automated run starts as a returning player: consent to the terms and to the
        // social step's data processing already given.
        settings_->setInt("ShowPolicyNew", 1);
        settings_->setInt("GDPRAccepted", 1);
        // Saved before the boot, so the consents are already stored when the game starts.
        if (auto saved = settings_->save(); !saved) return engine::fail("stored settings: " + saved.error());
    }
    http_ = std::make_unique<engine::HttpClient>();
    assets_ = std::make_unique<GameAssets>(pictures, resources);
    assets_->install(engine);

    GameServices services;
    services.http = http_.get();
    services.settings = &*settings_;
    services.resources = &resources;
    services.device = &engine::Device::instance();
    services.dataFolder = data.root();
    services.packagedDataPath = options.packagedDir;
#ifdef STORIES_PACKAGED_DIR
    // The folder set at build time is used only if --packaged gave none.
    if (services.packagedDataPath.empty()) services.packagedDataPath = STORIES_PACKAGED_DIR;
#endif
    services.config = std::move(config.value());
    return GameBoot::Start(engine, services, options.scene.empty() ? GameBoot::StartupSceneName : options.scene);
}

std::string GameLaunch::fatalError() const {
    return GameServices::Current().fatalError;
}

} // namespace app
