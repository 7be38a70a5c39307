// The start-up scene's plug-in objects come on one every 0.33 s, and the main scene loads
// once they are all on, or 5000 ms after the version check let the start go on.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "app/boot/GameBoot.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/InitStart.h"
#include "foundation/startup/PluginsStarter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

class PluginPacing : public ::testing::Test {
  protected:
    PluginPacing() : engine_(&clock_), settings_(std::move(engine::StoredSettings::open(":memory:").value())) {
        clock_.attach(&engine_);
        GameBoot::ResetProcessState();
        PluginsStarter::ResetForTests();
        GameServices::Current() = GameServices{};
        settings_.setInt(InitStart::ShowPolicyNewKey, 1); // consent given before
        GameServices::Current().settings = &settings_;     // no HTTP client: the check goes on at once
        engine_.registerScene(InitStart::MainSceneName, [](engine::Engine& e) { e.createObject("MainScene"); });
    }
    ~PluginPacing() override {
        GameBoot::ResetProcessState();
        PluginsStarter::ResetForTests();
        GameServices::Current() = GameServices{};
    }

    // A start-up scene with `count` plug-ins; returns when each came on and when the main
    // scene appeared, in seconds of the clock.
    void runStartup(int count) {
        std::vector<engine::Object*> plugins;
        engine::Object& root = engine_.createObject("StartCanvas");
        for (int i = 0; i < count; ++i) {
            engine::Object& plugin = engine_.createObject("Plugin" + std::to_string(i));
            plugin.setActive(false);
            plugins.push_back(&plugin);
        }
        auto& starter = root.addComponent<PluginsStarter>();
        for (engine::Object* p : plugins)
            starter.plugins.emplace_back(p);
        root.addComponent<InitStart>();
        switchedOn.assign(static_cast<size_t>(count), -1);
        ASSERT_TRUE(clock_.runUntil(
            [&] {
                for (int i = 0; i < count; ++i)
                    if (switchedOn[i] < 0 && engine_.findObject("Plugin" + std::to_string(i)))
                        switchedOn[i] = clock_.now();
                if (engine_.findObject("MainScene")) {
                    mainSceneAt = clock_.now();
                    return true;
                }
                return false;
            },
            1000, 1.0 / 30));
    }

    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::StoredSettings settings_;
    std::vector<double> switchedOn;
    double mainSceneAt = -1;
};

TEST_F(PluginPacing, PluginsComeOnAThirdOfASecondApartAndTheSceneFollowsTheLast) {
    runStartup(3);
    ASSERT_EQ(switchedOn.size(), 3u);
    const double first = switchedOn[0];
    ASSERT_GE(first, 0);
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(switchedOn[i] - first, 0.33 * i, 1.0 / 30 + 1e-6) << i;
    EXPECT_TRUE(PluginsStarter::isDone);
    EXPECT_NEAR(mainSceneAt - first, 0.99, 3.0 / 30) << "a few frames after the wait that follows the last";
    clock_.step(2);
    EXPECT_NE(engine_.findObject("Plugin2"), nullptr) << "plug-ins stay across the scene load";
}

TEST_F(PluginPacing, TheSceneLoadsAfterFiveSecondsEvenWithPluginsStillComingOn) {
    runStartup(20); // 6.6 s of plug-ins
    EXPECT_FALSE(PluginsStarter::isDone);
    EXPECT_NEAR(mainSceneAt - switchedOn[0], 5.0, 2.0 / 30 + 1e-6);
    int on = 0;
    for (double t : switchedOn)
        on += t >= 0;
    EXPECT_EQ(on, 16) << "on at 0, 0.33, ... 4.95 s";
}

} // namespace
