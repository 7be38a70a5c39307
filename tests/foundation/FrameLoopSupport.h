#pragma once
// An engine on a manual clock with an HTTP client polled each frame and the loopback
// backend stand-in, for the foundation's components on the frame loop.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/netawait/HttpAwait.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace foundation_test {

class FrameLoop {
  public:
    FrameLoop() : engine(&clock) { poll_ = engine::pollEachFrame(engine, http); }
    ~FrameLoop() { engine.removePhaseCallback(poll_); }

    // Starts the backend stand-in; its time endpoint answers `fixedTime`.
    std::string startBackend(const std::string& fixedTime) {
        backend::Options options;
        options.fixedTime = fixedTime;
        server = std::make_unique<backend::Server>(options);
        EXPECT_TRUE(server->start().ok());
        return server->baseUrl();
    }

    // Frames until `done` holds. Loopback replies take real time: while a request is in
    // flight each frame waits at most a millisecond, a few seconds in all.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            clock.step(1);
            if (http.pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Torn down in this order: the engine, whose routines may still hold requests; the
    // client, which closes its kept-alive connections; then the server.
    engine::ManualClock clock;
    std::unique_ptr<backend::Server> server;
    engine::HttpClient http;
    engine::Engine engine;

  private:
    engine::CallbackId poll_ = 0;
};

} // namespace foundation_test
