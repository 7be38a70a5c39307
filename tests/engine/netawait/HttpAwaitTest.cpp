// Routines awaiting web requests against the loopback backend stand-in: the reply arrives in
// the routine step, stopping the routine aborts its request, and a call that outlives its
// client leaves the freed client alone.
#include "engine/netawait/HttpAwait.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

struct Host : engine::Component {};

class HttpAwaitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend::Options options;
        options.fixedTime = "2024-03-10T08:15:30";
        server = std::make_unique<backend::Server>(options);
        ASSERT_TRUE(server->start().ok());
        poll = engine::pollEachFrame(engine, http);
        host = &engine.createObject("Host").addComponent<Host>();
    }
    void TearDown() override { engine.removePhaseCallback(poll); }

    // Loopback replies take real time: each frame waits at most a millisecond while a
    // request is in flight, a few seconds in all.
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            clock.step(1);
            if (http.pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Torn down in this order: the engine (routines holding requests), the client (its
    // kept-alive connections), the server.
    engine::ManualClock clock;
    std::unique_ptr<backend::Server> server;
    engine::HttpClient http;
    engine::Engine engine{&clock};
    engine::CallbackId poll = 0;
    Host* host = nullptr;
};

} // namespace

TEST_F(HttpAwaitTest, TheReplyResumesTheRoutine) {
    std::optional<engine::HttpResponse> got;
    std::string url = server->baseUrl() + "TimeApi/";
    host->startRoutine([&]() -> engine::Routine {
        engine::HttpRequest request;
        request.url = url;
        engine::HttpCall call(http, request);
        got = co_await call;
    });
    EXPECT_FALSE(got) << "never inside the call that started it";
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok());
    EXPECT_NE(got->body.find("2024-03-10T08:15:30"), std::string::npos);
}

TEST_F(HttpAwaitTest, StoppingTheRoutineAbortsTheRequest) {
    backend::ScriptedReply slow;
    slow.body = "{}";
    slow.delay = std::chrono::milliseconds(300);
    server->script("/slow", slow);
    bool resumed = false;
    std::string url = server->baseUrl() + "slow";
    auto start = [&] {
        return host->startRoutine([&]() -> engine::Routine {
            engine::HttpRequest request;
            request.url = url;
            engine::HttpCall call(http, request);
            co_await call;
            resumed = true;
        });
    };

    engine::RoutineHandle handle = start();
    ASSERT_EQ(http.pendingCount(), 1u);
    clock.step(1);
    handle.stop();
    clock.step(1);
    EXPECT_EQ(http.pendingCount(), 0u) << "a stopped routine's request is aborted";

    start();
    ASSERT_EQ(http.pendingCount(), 1u);
    host->object().setActive(false); // switching the object off stops its routines too
    clock.step(1);
    EXPECT_EQ(http.pendingCount(), 0u);
    EXPECT_FALSE(resumed);
}

TEST_F(HttpAwaitTest, ACallWhoseClientIsGoneNeitherAbortsNorTouchesIt) {
    backend::ScriptedReply slow;
    slow.body = "{}";
    slow.delay = std::chrono::milliseconds(300);
    server->script("/slow", slow);
    engine::HttpRequest request;
    request.url = server->baseUrl() + "slow";

    auto gone = std::make_unique<engine::HttpClient>();
    engine::HttpCall direct(*gone, request);
    bool resumed = false;
    engine::RoutineHandle handle = host->startRoutine([&]() -> engine::Routine {
        engine::HttpCall call(*gone, request);
        co_await call;
        resumed = true;
    });
    ASSERT_EQ(gone->pendingCount(), 2u);
    gone.reset(); // torn down before the routines holding its calls, as at the end of a run

    direct.abort();
    EXPECT_FALSE(direct.done());
    EXPECT_EQ(direct.progress(), 1.0f) << "as for a request the client no longer knows";
    handle.stop(); // the routine's call goes with its frame
    clock.step(1);
    EXPECT_FALSE(resumed);
}
