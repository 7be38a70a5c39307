#include "app/AppShell.h"

#include "app/DemoScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/device/Device.h"
#include "engine/render/PackedFonts.h"
#include "reading/ScreenAutoRead.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

namespace app {

using namespace engine;

namespace {

// "Root/Child/Leaf": a root of the loaded scenes by name, then a path below it.
Object* findByPath(Engine& engine, const std::string& path) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    auto slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    for (Object* r : engine.roots()) {
        if (r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->findPath(p.substr(slash + 1))) return o;
    }
    return nullptr;
}

} // namespace

AppShell::AppShell(AppOptions options) : options_(std::move(options)) {
    if (options_.autoReadBook.empty()) return;
    // The reading runs on the fixed step, as a new player who has given both consents, in a
    // data folder of its own, so that the player's own data is never touched.
    if (!options_.fixedDt) options_.fixedDt = 1.0 / kTargetFps;
    options_.acceptTerms = true;
    std::random_device seed;
    autoReadData_ = std::filesystem::temp_directory_path() / ("stories-auto-read-" + std::to_string(seed()));
    options_.dataDir = autoReadData_.string();
}

AppShell::~AppShell() {
    // The render pass and the UI unhook from the engine before it goes.
    pass_.reset();
    assets_.reset();
    ui_.reset();
    engine_.reset();
    game_.reset();
    if (!autoReadData_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(autoReadData_, ignored);
    }
}

Result<void> AppShell::start() {
    if (options_.fixedDt) {
        manualClock_ = std::make_unique<ManualClock>();
        engine_ = std::make_unique<Engine>(manualClock_.get());
    } else {
        engine_ = std::make_unique<Engine>();
    }
    engine_->setTargetFrameRate(kTargetFps);

    // Headless runs keep the silent backend, which still keeps time for clips.
    registerAudioComponents();
    if (!options_.headless) installAudioBackend(openAudioBackend());
    attachAudio(*engine_);

    data_.emplace(options_.dataDir.empty() ? DataFolder::defaultRoot("stories")
                                           : std::filesystem::path(options_.dataDir));
    if (auto r = data_->createDirectories(); !r) return fail("data folder: " + r.error());

    auto res = Resources::load(options_.resourcesDir);
    if (!res) return fail("resources: " + res.error());
    resources_.emplace(std::move(res.value()));
    if (registerPackedFonts(fonts_, *resources_) == 0) log::warning("no fonts in the packed resources");

    Device::instance().setScreenSize(int(kScreen.x), int(kScreen.y));
    ui_ = std::make_unique<UiSystem>(*engine_);
    ui_->setScreenSize(kScreen);
    ui_->setSafeArea(Device::instance().safeArea());
    ui_->setTextMeasurer(&fonts_);
    assets_ = std::make_unique<UiAssets>(&*resources_);
    assets_->install(*engine_);

    auto r = SdlRenderer::createOffscreen(int(kScreen.x), int(kScreen.y), &fonts_);
    if (!r) return fail("renderer: " + r.error());
    renderer_ = std::move(r.value());
    pass_ = std::make_unique<UiRenderPass>(*engine_, *renderer_);
    // Headless with a frame limit or reading a book, only the last frame's pixels are ever read.
    if (options_.headless && (options_.frames || !options_.autoReadBook.empty())) pass_->setEnabled(false);

    if (!options_.headless) {
        auto w = DesktopWindow::open(kScreen);
        if (!w) return fail(w.error());
        window_ = std::move(w.value());
    }

    if (options_.demo) {
        if (auto d = registerDemoScene(*engine_, *resources_); !d) return d;
        engine_->loadScene(kDemoSceneName);
        return {};
    }
    // Headless runs open no browser and start no program outside the process.
    if (options_.headless) Device::instance().setTestMode(true);
    game_ = std::make_unique<GameLaunch>();
    if (auto started = game_->start(*engine_, options_, *resources_, *assets_, *data_); !started) return started;
    if (!options_.autoReadBook.empty()) startAutoRead();
    return {};
}

void AppShell::startAutoRead() {
    Object& holder = engine_->createObject("AutoRead");
    holder.setKeepAcrossLoads(true);
    ScreenAutoRead& reader = holder.addComponent<ScreenAutoRead>();
    reader.bookId = options_.autoReadBook;
    autoRead_ = &reader;
}

int AppShell::finishAutoRead() {
    ScreenAutoRead* reader = autoRead_.get();
    std::vector<AutoReadChapter> chapters = reader ? reader->Chapters() : std::vector<AutoReadChapter>{};
    if (reader && !reader->Done()) {
        if (chapters.empty()) chapters.push_back(AutoReadChapter::Numbered(1));
        chapters.back().errors.push_back("the reading did not end");
    }
    return PrintAutoReadReport(options_.autoReadBook, chapters, std::cout) ? 0 : 1;
}

void AppShell::applyTaps(long frame) {
    for (const ScriptedTap& t : options_.taps) {
        if (t.frame != frame) continue;
        Object* o = findByPath(*engine_, t.path);
        if (!o || !ui_->tap(*o)) {
            log::error("--tap: no object at \"" + t.path + "\" in frame " + std::to_string(frame));
            failed_ = true;
        }
    }
}

void AppShell::applyCalls(long frame) {
    for (const ScriptedCall& c : options_.calls) {
        if (c.frame != frame) continue;
        const std::function<void(Component&)>* method = nullptr;
        Component* target = nullptr;
        if (Object* o = findByPath(*engine_, c.path))
            for (size_t i = 0; i < o->componentCount() && !method; ++i)
                if (const TypeInfo* type = (target = o->component(i))->type()) method = type->findMethod(c.method);
        if (!method) {
            log::error("--call: no method \"" + c.method + "\" at \"" + c.path + "\" in frame " + std::to_string(frame));
            failed_ = true;
            continue;
        }
        (*method)(*target);
    }
}

int AppShell::run() {
    double nextFrame = engine_->clock().now();
    while (!engine_->hasQuit()) {
        long frame = static_cast<long>(engine_->time().frameCount()) + 1;
        if (options_.frames && frame > *options_.frames) break;
        if (autoRead_ && autoRead_->Done()) {
            // One drawn frame for a screenshot of where the reading ended.
            if (pass_ && !pass_->enabled() && !options_.screenshot.empty()) {
                pass_->setEnabled(true);
                manualClock_->step(1, *options_.fixedDt);
            }
            break;
        }
        if (window_ && !window_->pollEvents(*engine_, *ui_)) engine_->requestQuit();
        Device::instance().poll();
        if (Device::instance().quitRequested()) engine_->requestQuit();
        applyTaps(frame);
        applyCalls(frame);
        if (options_.headless && options_.frames && frame == *options_.frames) pass_->setEnabled(true);
        if (manualClock_) {
            manualClock_->step(1, *options_.fixedDt);
            // Fixed steps run far faster than real time; while replies are awaited each step
            // also lets a millisecond of real time pass, so the network keeps up with the
            // game clock as it does at the real frame rate.
            if (game_ && game_->pendingRequests() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            engine_->runFrame();
            // Frame-rate limit: wait for the target frame time (no catching up after a stall).
            nextFrame = std::max(nextFrame + engine_->nominalFrameTime(), engine_->clock().now());
            engine_->clock().sleepUntil(nextFrame);
        }
        if (window_ && !engine_->isSuspended())
            if (auto px = renderer_->readPixels()) window_->present(px.value());
    }
    if (auto w = writeOutputs(); !w) {
        log::error(w.error());
        return 1;
    }
    if (game_ && !game_->fatalError().empty()) {
        log::error("the game stopped on a fatal error: " + game_->fatalError());
        return FatalErrorExitStatus;
    }
    if (!options_.autoReadBook.empty()) return finishAutoRead() == 0 && !failed_ ? 0 : 1;
    return failed_ ? 1 : 0;
}

Result<void> AppShell::writeOutputs() {
    if (!options_.screenshot.empty())
        if (auto r = renderer_->saveScreenshot(options_.screenshot); !r)
            return fail("screenshot: " + r.error());
    if (!options_.dumpTree.empty()) {
        nlohmann::json roots = nlohmann::json::array();
        for (Object* r : engine_->roots())
            roots.push_back(dumpTree(*r));
        std::ofstream out(options_.dumpTree, std::ios::binary);
        out << nlohmann::json{{"frames", engine_->time().frameCount()}, {"roots", roots}}.dump(1);
        if (!out) return fail("can't write the tree dump to " + options_.dumpTree);
    }
    return {};
}

} // namespace app
