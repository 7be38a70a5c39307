#pragma once
// Test support for the core: an engine on a manual clock at 30 frames a second, and a
// logging component whose hooks write "tag.hook" lines to a journal and can run scripts.
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace coretest {

struct Journal {
    std::vector<std::string> lines;
    // Run after the line with the same text is written.
    std::map<std::string, std::function<void()>> scripts;

    void hit(const std::string& line) {
        lines.push_back(line);
        if (auto it = scripts.find(line); it != scripts.end()) {
            auto fn = it->second; // a script may replace itself
            fn();
        }
    }
    // The lines since the last take, space-separated.
    std::string take() {
        std::string out;
        for (auto& l : lines)
            out += (out.empty() ? "" : " ") + l;
        lines.clear();
        return out;
    }
};

inline Journal*& journal() {
    static Journal* j = nullptr;
    return j;
}

class Logger : public engine::Component {
  public:
    std::string tag = "?";
    template <class V> void fields(V& v) { v("tag", tag); }

    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    void onApplicationPause(bool paused) override { log(paused ? "pause(true)" : "pause(false)"); }
    void onApplicationQuit() override { log("quit"); }

    void log(const char* hook) {
        if (journal()) journal()->hit(tag + "." + hook);
    }
};
ENGINE_REGISTER_COMPONENT(Logger, engine::Component, "Logger");

// A component with no per-frame work, to host routines.
class Host : public engine::Component {};
ENGINE_REGISTER_COMPONENT(Host, engine::Component, "Host");

// One fresh process: journal, manual clock and engine.
struct World {
    World() { journal() = &log; }
    ~World() { journal() = nullptr; }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Logger& logger(engine::Object& o, const std::string& tag, bool enabled = true) {
        // Tag and flag set before the add, as awake may run inside it.
        auto c = engine::makeComponent<Logger>();
        c->tag = tag;
        c->setEnabled(enabled);
        Logger& l = *c;
        o.addComponent(std::move(c));
        return l;
    }
    void step(int frames = 1) { clock.step(frames); }
    int64_t frame() const { return engine.time().frameCount(); }

    Journal log;
    engine::ManualClock clock;
    engine::Engine engine{&clock};
};

class CoreTest : public ::testing::Test, public World {};

} // namespace coretest
