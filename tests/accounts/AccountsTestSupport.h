#pragma once
// Shared set-up of the accounts tests: an engine on a manual clock whose frames poll an
// HTTP client, the loopback backend stand-in, and a cloud-save client wired to both.
#include "accounts/ApiSaveManager.h"
#include "accounts/PublisherSdk.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace accounts_test {

// A publisher layer whose signed POST is answered by the test (or never).
class ScriptedPublisher : public ApiSave::IPublisherSdk {
  public:
    bool canSend = true;
    int posts = 0;
    Done pending;
    bool SignedPost(const std::string&, const engine::FormFields&, Done done) override {
        if (!canSend) return false;
        ++posts;
        pending = std::move(done);
        return true;
    }
    bool Decode(long status, const std::string& raw, ApiSave::PublisherResult& out) const override {
        out.status = status;
        out.text = raw;
        return true;
    }
    void answer(long status, const std::string& raw) {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(status, raw);
    }
};

class EngineWorld {
  public:
    EngineWorld() : http(*http_), engine_(&clock_) {
        clock_.attach(&engine_);
        engine_.addPhaseCallback(engine::Phase::Platform, "http", [this] {
            if (http_) http_->poll();
        });
    }
    ~EngineWorld() { ApiSave::ApiSaveManager::ResetForTests(); }

    // Steps frames until `done` holds. Loopback replies come from the server's thread, so
    // while requests are in flight each frame also waits a little real time (bounded).
    bool pump(const std::function<bool()>& done,
              std::chrono::milliseconds realLimit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + realLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            clock_.step(1);
            if (http.pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Lets every request in flight end, then a few more frames for the routines.
    void settle() {
        pump([this] { return http.pendingCount() == 0; });
        clock_.step(3);
    }

    engine::ManualClock& clock() { return clock_; }
    engine::Engine& engine() { return engine_; }

  protected:
    // Closes the client's kept-alive connections (before a loopback server stops, so that
    // the server need not wait for them to time out). No frame may run afterwards.
    void closeHttp() { http_.reset(); }

  private:
    std::unique_ptr<engine::HttpClient> http_ = std::make_unique<engine::HttpClient>();

  public:
    engine::HttpClient& http;

  private:
    engine::ManualClock clock_;
    engine::Engine engine_;
};

// The cloud-save client against an in-process backend on an ephemeral loopback port.
class CloudWorld : public EngineWorld {
  public:
    CloudWorld() : backend(backend::Options{}), sdk(&http) {
        auto port = backend.start();
        EXPECT_TRUE(port.ok());
        auto& object = engine().createObject("Cloud");
        manager = &object.addComponent<ApiSave::ApiSaveManager>();
        manager->http = &http;
        manager->publisher = &sdk;
        std::string base = backend.baseUrl();
        if (!base.empty() && base.back() == '/') base.pop_back();
        manager->_apiUrl = base;
    }
    ~CloudWorld() { closeHttp(); }

    backend::Server backend;
    ApiSave::PlainFormPublisherSdk sdk;
    ApiSave::ApiSaveManager* manager = nullptr;
};

} // namespace accounts_test
