#pragma once
// A fresh process for the unit framework: an engine on a manual clock at 32 frames a second
// (a frame of exactly 1/32 s, so animation progress adds up exactly), the UI toolkit on a
// 1080x1920 screen with a root canvas at scale 1, the silent audio backend, and the packed
// resources of the source tree for the template lookups. Hooks and static lists of the
// framework are reset when it ends.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/UiAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/FontReplace.h"
#include "foundation/Getter.h"
#include "foundation/MenuController.h"
#include "foundation/Page.h"
#include "foundation/SafeArea.h"
#include "foundation/SoundController.h"
#include "foundation/UnitComponents.h"
#include "foundation/UnitLinks.h"
#include "foundation/WaitingPopUpHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace units_test {

constexpr int kFps = 32;
constexpr double kFrame = 1.0 / kFps;

inline const engine::Resources& sourceResources() {
    static std::optional<engine::Resources> resources;
    if (!resources) {
        auto loaded = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        if (loaded) resources.emplace(std::move(*loaded));
    }
    return *resources;
}

struct UnitWorld {
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine;
    engine::FixedAdvanceMeasurer measurer;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::UiAssets> assets;
    engine::Object* canvas = nullptr;

    UnitWorld() {
        engine::registerUiComponents();
        engine::registerAudioComponents();
        RegisterUnitComponents();
        engine::installAudioBackend(nullptr);
        engine = std::make_unique<engine::Engine>(&clock);
        engine->setTargetFrameRate(kFps);
        ui = std::make_unique<engine::UiSystem>(*engine);
        ui->setScreenSize({1080, 1920});
        ui->setTextMeasurer(&measurer);
        assets = std::make_unique<engine::UiAssets>(&sourceResources());
        assets->install(*engine);
        canvas = &engine->createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        UIResourceFolders::resources = &sourceResources();
    }
    ~UnitWorld() {
        UnitLinks::Reset();
        Getter::Clear();
        WaitingPopUpHandler::waitingPopUp = nullptr;
        SoundController::Instance = nullptr;
        MenuController::selectedObject = nullptr;
        FontReplace::ResetForTests();
        SafeAreaUI::safeOffset = 0;
        UIResourceFolders::resources = nullptr;
        ui.reset();
        assets.reset();
        engine.reset();
        engine::installAudioBackend(nullptr);
    }
    UnitWorld(const UnitWorld&) = delete;
    UnitWorld& operator=(const UnitWorld&) = delete;

    void step(int frames = 1) { clock.step(frames); }
    // A press and a release at a screen point, handled in the next frame.
    void tapAt(engine::Vec2 screen) {
        ui->input().pointerDown(screen);
        ui->input().pointerUp(screen);
    }

    // A full-screen object under the canvas carrying what every page template carries.
    template <class P = Page> P& page(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object& o = engine->createObject(name, parent ? parent : canvas);
        engine::RectFields f;
        f.anchorMin = {0, 0};
        f.anchorMax = {1, 1};
        f.sizeDelta = {0, 0};
        o.setRect(f);
        o.addComponent<engine::AudioSource>();
        o.addComponent<engine::OpacityGroup>();
        return o.addComponent<P>();
    }
};

// Counts of the four page events, in the order they were raised.
struct EventLog {
    std::string lines;
    void attach(Page& p) {
        p.PreShowAction.add([this](Page*) { lines += "preShow "; });
        p.PostShowAction.add([this](Page*) { lines += "postShow "; });
        p.PreHideAction.add([this](Page*) { lines += "preHide "; });
        p.PostHideAction.add([this](Page*) { lines += "postHide "; });
    }
    std::string take() {
        std::string out = lines;
        lines.clear();
        return out;
    }
};

class UnitTest : public ::testing::Test, public UnitWorld {};

} // namespace units_test
