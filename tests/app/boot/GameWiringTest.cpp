// Each subsystem's wiring function on the real main scene: with the functions below it in
// the game's list, the hooks it fills are all empty; once it has run, all are set but those
// of Parts still to come. With the whole list, those are exactly the hooks left unset, and
// the start-up names them in one log line.
#include "app/boot/GameBoot.h"
#include "app/boot/GameWiringList.h"
#include "app/boot/PendingHooks.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/net/HttpClient.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PackedFonts.h"
#include "engine/render/UiAssets.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/GameAssets.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/InitStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The main scene "game_release" loaded straight away (no start-up scene, no backend) with
// the given wiring functions; the first frame has created its controller.
class MainScene {
  public:
    // Builds the parts in the order they depend on each other: engine, then the resources the
    // fonts and pictures read from, then the services handed to the boot. The in-memory settings
    // start empty for each scene, so nothing saved by one scene reaches the next. A failed
    // resource load is reported by EXPECT_TRUE, which does not stop the constructor.
    explicit MainScene(const std::vector<SubsystemWiring>& wiring)
        : settings_(std::move(engine::StoredSettings::open(":memory:").value())) {
        // The controller and the device are process-wide, so both are reset before anything is
        // built; otherwise hooks filled for an earlier scene could show up in this one.
        GameBoot::ResetProcessState();
        engine::Device::instance().reset();
        engine::Device::instance().setTestMode(true);
        engine_ = std::make_unique<engine::Engine>(&clock_);
        clock_.attach(engine_.get());
        auto res = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
        EXPECT_TRUE(res.ok()) << (res.ok() ? "" : res.error());
        resources_.emplace(std::move(res.value()));
        engine::registerPackedFonts(fonts_, *resources_);
        ui_ = std::make_unique<engine::UiSystem>(*engine_);
        ui_->setScreenSize({1080, 1920});
        ui_->setTextMeasurer(&fonts_);
        engine::installAudioBackend(nullptr);
        engine::attachAudio(*engine_);
        pictures_ = std::make_unique<engine::UiAssets>(&*resources_);
        assets_ = std::make_unique<GameAssets>(*pictures_, *resources_);
        assets_->install(*engine_);
        GameServices services;
        services.http = &http_;
        services.settings = &settings_;
        services.resources = &*resources_;
        services.device = &engine::Device::instance();
        // Prepare has to come before loadScene: the controller is created in the first frame of
        // the scene, and by then the wiring functions must already be handed over.
        auto prepared = GameBoot::Prepare(*engine_, services, wiring);
        EXPECT_TRUE(prepared.ok()) << (prepared.ok() ? "" : prepared.error());
        engine_->loadScene(InitStart::MainSceneName);
        clock_.step(1);
    }
    // The interface was built on a reference to the engine, so it goes before the engine does. The
    // process state is reset last, once the engine that used it is gone.
    ~MainScene() {
        pictures_.reset();
        ui_.reset();
        engine_.reset();
        GameBoot::ResetProcessState();
        engine::Device::instance().reset();
    }

    // EXPECT_NE does not leave the function, so a missing controller or wiring gives an empty list
    // here instead of a null dereference.
    HookList hooks() const {
        GameController* controller = GameController::instance;
        EXPECT_NE(controller, nullptr);
        return controller && controller->wiring() ? controller->wiring()->hooks() : HookList{};
    }

  private:
    engine::ManualClock clock_;
    engine::HttpClient http_;
    engine::StoredSettings settings_;
    std::unique_ptr<engine::Engine> engine_;
    std::optional<engine::Resources> resources_;
    engine::FontLibrary fonts_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::UiAssets> pictures_;
    std::unique_ptr<GameAssets> assets_;
};

bool IsPending(const std::string& name) {
    const auto& pending = PendingHooks();
    return std::find(pending.begin(), pending.end(), name) != pending.end();
}

// Names the hooks of one subsystem that are in the given state. Pending hooks are left out for
// both values of `set`, so a hook still to come counts neither as missing nor as filled.
std::vector<std::string> Filled(const HookList& hooks, const std::string& subsystem, bool set) {
    std::vector<std::string> names;
    for (const HookList::Entry& hook : hooks.entries())
        if (hook.filledBy == subsystem && hook.set == set && !IsPending(hook.name)) names.push_back(hook.name);
    return names;
}

class SubsystemWiringOnTheMainScene : public ::testing::TestWithParam<std::string> {};

TEST_P(SubsystemWiringOnTheMainScene, FillsEveryHookItOwns) {
    const std::vector<SubsystemWiring>& all = GameWiringList();
    auto self = std::find_if(all.begin(), all.end(), [](const SubsystemWiring& w) { return w.name == GetParam(); });
    ASSERT_NE(self, all.end());
    // The end iterator is exclusive: for a subsystem at index 2, `below` holds entries 0 and 1,
    // and `upTo` holds entries 0 to 2.
    const std::vector<SubsystemWiring> below(all.begin(), self);
    const std::vector<SubsystemWiring> upTo(all.begin(), self + 1);

    std::vector<std::string> owned;
    // The first subsystem in the list has nothing below it, so this half is skipped for it. The
    // block also ends the first scene before the second is built, as the two would share the
    // process-wide controller and device.
    if (!below.empty()) {
        MainScene scene(below);
        owned = Filled(scene.hooks(), GetParam(), true);
        EXPECT_TRUE(owned.empty()) << "set before its wiring ran: " << ::testing::PrintToString(owned);
    }
    MainScene scene(upTo);
    const HookList hooks = scene.hooks();
    EXPECT_EQ(Filled(hooks, GetParam(), false), std::vector<std::string>{});
    // Without this check a subsystem whose name matches no hook would pass, since both of its
    // lists would be empty.
    EXPECT_FALSE(Filled(hooks, GetParam(), true).empty()) << "it names the seams it fills";
}

// Each name must match an entry of GameWiringList, or the lookup in the test fails. A subsystem
// added to that list is tested only once its name is added here too.
INSTANTIATE_TEST_SUITE_P(Game, SubsystemWiringOnTheMainScene,
                         ::testing::Values("foundation", "story", "accounts", "economy", "home", "reading",
                                           "chat"));

TEST(GameWiring, OnlyTheHooksOfPartsToComeStayUnsetAndTheStartNamesThemOnce) {
    // The capture starts before the scene is built because the line it looks for is written during
    // start-up.
    engine::log::Capture log;
    MainScene scene(GameWiringList());
    const std::vector<std::string> unset = scene.hooks().unset();
    std::vector<std::string> pending(PendingHooks().begin(), PendingHooks().end());
    std::vector<std::string> sortedUnset = unset;
    std::sort(sortedUnset.begin(), sortedUnset.end());
    std::sort(pending.begin(), pending.end());
    EXPECT_EQ(sortedUnset, pending) << "a pending hook that is now set, or unknown, leaves the list";

    int lines = 0;
    for (const auto& line : log.lines())
        if (line.text.find("Hooks not set yet") != std::string::npos) {
            ++lines;
            for (const std::string& name : pending) EXPECT_NE(line.text.find(name), std::string::npos) << name;
        }
    EXPECT_EQ(lines, pending.empty() ? 0 : 1) << "named once, when any is left";
    EXPECT_FALSE(log.contains(engine::log::Level::Error, "Hook ")) << "no hook is left unset by mistake";
}

} // namespace
