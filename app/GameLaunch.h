#pragma once
// The game's start in the desktop shell: the run's settings from the settings file and the
// command line, the HTTP client and the stored settings in the data folder, then the
// start-up scene through GameBoot.
#include "app/AppOptions.h"
#include "engine/base/Result.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/startup/GameAssets.h"
#include "foundation/startup/GameSettings.h"

#include <memory>
#include <optional>

namespace app {

// The settings file (resources/settings.json unless one is named), then the overrides.
engine::Result<GameSettings> loadGameSettings(const AppOptions& options);

class GameLaunch {
  public:
    engine::Result<void> start(engine::Engine& engine, const AppOptions& options,
                               const engine::Resources& resources, engine::UiAssets& pictures,
                               const engine::DataFolder& data);

    // Web requests still in flight (the fixed-step shell gives them real time).
    size_t pendingRequests() const { return http_ ? http_->pendingCount() : 0; }
    // The fatal error the game stopped on, "" when none.
    std::string fatalError() const;

  private:
    std::unique_ptr<engine::HttpClient> http_;
    std::optional<engine::StoredSettings> settings_;
    std::unique_ptr<GameAssets> assets_;
};

} // namespace app
