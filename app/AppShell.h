#pragma once
// The running game: engine, UI, fonts, pictures and renderer wired together, a window or
// headless, and the frame loop with its frame limit, fixed step, scripted taps and the
// files written after the last frame.
#include "app/AppOptions.h"
#include "app/DesktopWindow.h"
#include "app/GameLaunch.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiAssets.h"
#include "engine/render/UiRenderPass.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiSystem.h"

#include "reading/ScreenAutoRead.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace app {

class AppShell {
  public:
    static constexpr engine::Vec2 kScreen{1080, 1920};
    static constexpr int kTargetFps = 30;

    explicit AppShell(AppOptions options);
    ~AppShell();
    // Sets everything up; an error stops the program before the first frame.
    engine::Result<void> start();
    // Exit status of a run that ended on the game's fatal error (its error pop-up).
    static constexpr int FatalErrorExitStatus = 3;
    // Runs frames until the frame limit, the window closing or a quit; 0 on a clean run,
    // 1 when a scripted tap or an output failed, FatalErrorExitStatus after a fatal error.
    int run();

    engine::Engine& engine() { return *engine_; }
    engine::UiSystem& ui() { return *ui_; }
    const engine::DataFolder& dataFolder() const { return *data_; }

  private:
    void applyTaps(long frame);
    void applyCalls(long frame);
    engine::Result<void> writeOutputs();
    // `--auto-read`: the reader is set up once the game has started; its report at the end.
    void startAutoRead();
    int finishAutoRead();

    AppOptions options_;
    std::unique_ptr<engine::ManualClock> manualClock_;
    std::unique_ptr<engine::Engine> engine_;
    std::optional<engine::Resources> resources_;
    std::optional<engine::DataFolder> data_;
    engine::FontLibrary fonts_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::UiAssets> assets_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::UiRenderPass> pass_;
    std::unique_ptr<DesktopWindow> window_;
    // The game's HTTP client and stored settings; reset after the engine in the destructor,
    // so they outlive every request and save the engine's objects hold.
    std::unique_ptr<GameLaunch> game_;
    bool failed_ = false;
    engine::Ref<ScreenAutoRead> autoRead_;
    std::filesystem::path autoReadData_; // the reading's own data folder, removed at the end
};

} // namespace app
