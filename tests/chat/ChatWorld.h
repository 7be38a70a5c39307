#pragma once
// Shared set-up of the chat tests: an engine on a manual clock whose frames poll an HTTP
// client, the chat stand-in (content server and request API) on an ephemeral loopback port
// serving a working copy of the sample chat content, and one "Chat" object holding the
// loader, the request API client and the story container, wired to it. The player is the
// social module's user `userId` (set it before requests).
#include "accounts/Social_Module.h"
#include "chat/Loader.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "tools/backend/ChatServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace chat_test {

inline std::string SampleChatContent() {
    return std::string(STORIES_SOURCE_DIR) + "/content/chat";
}

class ChatWorld {
  public:
    ChatWorld() : server(Options()), engine_(&clock_) {
        clock_.attach(&engine_);
        engine_.addPhaseCallback(engine::Phase::Platform, "http", [this] {
            if (http_) http_->poll();
        });
        auto port = server.start();
        EXPECT_TRUE(port.ok());

        auto& social = engine_.createObject("Social");
        socialModule = &social.addComponent<Social_Module>();
        socialModule->Data = Social_Data{};

        auto& object = engine_.createObject("Chat");
        chatObject = &object;
        loader = &object.addComponent<Loader>();
        loader->http = http_.get();
        loader->startUrl = server.baseUrl();
        api = &object.addComponent<SocketConnector>();
        api->http = http_.get();
        api->apiUrl = server.apiUrl();
        container = &object.addComponent<StoryContainer>();
        container->loader = loader;
    }
    ~ChatWorld() {
        // Requests still in flight go with their routines while the client is there; then
        // kept-alive connections close before the server stops.
        if (chatObject) engine_.destroy(*chatObject);
        clock_.step(1);
        http_.reset();
        server.stop();
    }

    Social_UserData& user() { return socialModule->Data->userData; }

    // Steps frames until `done` holds. Loopback replies come from the server's thread, so
    // while requests are in flight each frame also waits a little real time (bounded).
    bool pump(const std::function<bool()>& done,
              std::chrono::milliseconds realLimit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + realLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            clock_.step(1);
            if (http_ && http_->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Lets every request in flight end, then a few more frames for the routines.
    void settle() {
        pump([this] { return !http_ || http_->pendingCount() == 0; });
        clock_.step(3);
    }

    engine::Engine& engine() { return engine_; }
    engine::HttpClient& http() { return *http_; }

    backend::ChatServer server;

  private:
    static backend::ChatOptions Options() {
        backend::ChatOptions options;
        options.contentDir = SampleChatContent();
        return options;
    }

    std::unique_ptr<engine::HttpClient> http_ = std::make_unique<engine::HttpClient>();
    engine::ManualClock clock_;
    engine::Engine engine_;

  public:
    engine::Object* chatObject = nullptr;
    Social_Module* socialModule = nullptr;
    Loader* loader = nullptr;
    SocketConnector* api = nullptr;
    StoryContainer* container = nullptr;
};

} // namespace chat_test
