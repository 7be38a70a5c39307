/*
 * Drives HttpClient against a real in-process server and checks outcome, status, body and error
 * text for each kind of reply. Nothing completes by itself: a test queues a request with a
 * handler, then polls the client until the handler has stored its result in a local variable. The
 * server side is checked through its hit count and its copy of the last request. Tests that need a
 * request held in mid-flight use the gated routes and wait until the server has seen the request
 * or part of the body has arrived.
 */
#include "engine/net/HttpClient.h"

#include "LoopbackServer.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Network I/O needs real time to pass; every wait is bounded.
bool pollUntil(HttpClient& client, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = 2000ms) {
    // The steady clock keeps the limit unaffected by changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The condition is tested before the deadline, so a result delivered by the last poll
        // still counts. A condition that already holds returns true without polling at all.
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Turns the callback interface into a blocking call. An empty result means the wait ran out before
// the handler ran, so callers check it before reading the response.
std::optional<HttpResponse> run(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> out;
    client.send(std::move(request), [&](const HttpResponse& r) { out = r; });
    pollUntil(client, [&] { return out.has_value(); });
    return out;
}

// Gets a port number with no listener behind it: bind a socket, read back the port the kernel
// chose, then close the socket. Connecting there is expected to be refused.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves sin_port at 0, which asks the kernel for a free port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the client goes away while the server is still
    // running.
    LoopbackServer server;
    HttpClient client;
};

} // namespace

TEST_F(HttpClientTest, GetRepliesAreClassedByOutcome) {
    struct Case {
        const char* name;
        std::string url;
        // Null means the request goes out with its default limits and headers.
        std::function<void(HttpRequest&)> tweak;
        HttpOutcome outcome;
        // Compared only when the outcome is not ConnectionError. A body over the cap still reports
        // 200, because the status line came before the excess.
        long status;
        // An oversized body is dropped whole, not cut: with a cap of 1000, 1000 bytes arrive
        // intact and 1001 give DataError and an empty body. The chunked reply announces no length,
        // so its cap of 10000 can only be enforced by counting; the third 4096-byte chunk brings
        // the total to 12288.
        std::string body;
    } cases[] = {
        {"200 with body", server.url("/ok"), nullptr, HttpOutcome::Success, 200, "hello"},
        {"404 keeps its body", server.url("/missing"), nullptr, HttpOutcome::HttpError, 404, "nope"},
        {"redirect followed", server.url("/redirect"), nullptr, HttpOutcome::Success, 200, "hello"},
        {"endless redirects stop", server.url("/loop"), nullptr, HttpOutcome::ConnectionError, 0, ""},
        {"redirect to another scheme refused", server.url("/to-ftp"), nullptr, HttpOutcome::ConnectionError,
         0, ""},
        {"closed port", "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", nullptr,
         HttpOutcome::ConnectionError, 0, ""},
        {"reply slower than the time-out", server.url("/slow"),
         [](HttpRequest& r) { r.totalTimeout = 150ms; }, HttpOutcome::ConnectionError, 0, ""},
        {"body at the cap", server.url("/big?n=1000"), [](HttpRequest& r) { r.maxBodyBytes = 1000; },
         HttpOutcome::Success, 200, std::string(1000, 'b')},
        {"body over the cap", server.url("/big?n=1001"), [](HttpRequest& r) { r.maxBodyBytes = 1000; },
         HttpOutcome::DataError, 200, ""},
        {"unannounced body over the cap", server.url("/chunked?n=50000"),
         [](HttpRequest& r) { r.maxBodyBytes = 10000; }, HttpOutcome::DataError, 200, ""},
        {"file scheme", "file:///etc/passwd", nullptr, HttpOutcome::ConnectionError, 0, ""},
        {"ftp scheme", "ftp://127.0.0.1/x", nullptr, HttpOutcome::ConnectionError, 0, ""},
        {"header injection", server.url("/ok"),
         [](HttpRequest& r) {
             // The CR LF would end this header line and begin a second header, so the request must
             // fail with DataError and no status.
             r.headers.push_back({"Authorization", "token\r\nX-Evil: 1"});
         },
         HttpOutcome::DataError, 0, ""},
    };
    // One client serves all rows, so a failed or timed-out transfer must leave it usable for the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        if (c.tweak) c.tweak(request);
        auto r = run(client, request);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->outcome, c.outcome) << toString(r->outcome) << " " << r->error;
        if (c.outcome != HttpOutcome::ConnectionError) {
            EXPECT_EQ(r->status, c.status);
        }
        EXPECT_EQ(r->body, c.body);
        // Error text is present exactly when the outcome is not Success, so the 404 row carries
        // both a body and an error.
        EXPECT_EQ(r->error.empty(), c.outcome == HttpOutcome::Success);
    }
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, RequestsArriveAsSent) {
    std::optional<HttpResponse> form, json, put;
    // The note contains a space, an ampersand, an equals sign, a slash and a non-ASCII letter; it
    // must come back unchanged after the server decodes the form.
    client.postForm(server.url("/echo"), {{"build_type", "release"}, {"note", "a b&c=d/é"}},
                    [&](const HttpResponse& r) { form = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return form.has_value(); }));
    ASSERT_TRUE(form->ok()) << form->error;
    EXPECT_EQ(form->body, "{\"ok\":true}");
    // The server keeps only the latest request, so each one is finished and inspected before the
    // next is sent.
    auto seen = server.last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.form["build_type"], "release");
    EXPECT_EQ(seen.form["note"], "a b&c=d/é");
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");

    const std::string body = "{\"platform_id\":42}";
    const std::vector<HttpHeader> headers = {{"Accept", "application/json"},
                                             {"Authorization", "Bearer abc.def"}};
    client.postJson(server.url("/echo"), body, headers, [&](const HttpResponse& r) { json = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return json.has_value(); }));
    ASSERT_TRUE(json->ok()) << json->error;
    seen = server.last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/json");
    EXPECT_EQ(seen.headers.find("Accept")->second, "application/json");
    EXPECT_EQ(seen.headers.find("Authorization")->second, "Bearer abc.def");

    // The slash and equals signs would be altered by form encoding; a PUT body must arrive byte
    // for byte.
    const std::string save = "{\"save\":\"eJzLSM3JyVcozy/KSQEAGgQEXQ==\"}";
    client.put(server.url("/echo"), save, {{"Content-Type", "application/json"}, {"Authorization", "t"}},
               [&](const HttpResponse& r) { put = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return put.has_value(); }));
    ASSERT_TRUE(put->ok()) << put->error;
    seen = server.last();
    EXPECT_EQ(seen.method, "PUT");
    EXPECT_EQ(seen.body, save);
    // The server keeps repeated headers, so a count of one proves that the caller's Content-Type
    // was not joined by a second one.
    EXPECT_EQ(seen.headers.count("Content-Type"), 1u);
    EXPECT_EQ(seen.headers.find("Content-Type")->second, "application/json");
}

TEST_F(HttpClientTest, ManyInFlightAndHandlersRunOnlyInsidePoll) {
    std::vector<size_t> sizes;
    // True only while poll() is on the stack, which lets each handler check where it was called
    // from.
    bool inside = false;
    // Five at once: the test server's listen backlog is five, more would wait for a SYN retry.
    for (int i = 0; i < 5; ++i) {
        // The index is captured by value because the handlers run after the loop variable is gone.
        // Each request asks for a different size, 100 to 104, so the sizes identify the replies.
        client.get(server.url("/big?n=" + std::to_string(100 + i)), [&, i](const HttpResponse& r) {
            EXPECT_TRUE(inside);
            sizes.push_back(r.body.size());
            // Thrown after the size is stored, so all five sizes are still expected. The exception
            // must be logged by the client and not escape poll() or stop the other handlers.
            if (i == 0) throw std::runtime_error("handler fault");
        });
    }
    EXPECT_EQ(client.pendingCount(), 5u);

    log::Capture capture;
    auto deadline = std::chrono::steady_clock::now() + 2s;
    // This loop replaces pollUntil because the flag has to be switched around each poll() call.
    while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        inside = true;
        client.poll();
        inside = false;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(client.pendingCount(), 0u);
    // Replies may complete in any order.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{100, 101, 102, 103, 104}));
    EXPECT_TRUE(capture.contains(log::Level::Error, "handler fault"));
}

TEST_F(HttpClientTest, ProgressRisesWhileTheBodyArrives) {
    std::optional<HttpResponse> done;
    auto id = client.get(server.url("/stream"), [&](const HttpResponse& r) { done = r; });
    // The server sends the first half and then holds the rest at the gate, so progress stops
    // between 0 and 1 until the test opens it.
    ASSERT_TRUE(pollUntil(client, [&] { return client.progress(id) > 0.0f; }));
    float midway = client.progress(id);
    EXPECT_LT(midway, 1.0f);
    EXPECT_FALSE(done.has_value());
    server.openGate();
    ASSERT_TRUE(pollUntil(client, [&] { return done.has_value(); }));
    EXPECT_TRUE(done->ok()) << done->error;
    EXPECT_EQ(done->body.size(), LoopbackServer::kStreamLength);
    // A finished request still reports full progress through its old id.
    EXPECT_EQ(client.progress(id), 1.0f);
}

TEST_F(HttpClientTest, AbortedRequestNeverCallsItsHandler) {
    bool called = false;
    auto id = client.get(server.url("/slow"), [&](const HttpResponse&) { called = true; });
    // Waiting for the hit ensures the abort strikes a request the server is already handling, not
    // one still queued.
    ASSERT_TRUE(pollUntil(client, [&] { return server.hits() == 1; }));
    EXPECT_TRUE(client.isPending(id));
    client.abort(id);
    EXPECT_FALSE(client.isPending(id));
    server.openGate();
    bool other = false;
    // The gate is open by now, so polling for this second reply also gives a late reply to the
    // aborted request the chance to show up.
    client.get(server.url("/ok"), [&](const HttpResponse&) { other = true; });
    ASSERT_TRUE(pollUntil(client, [&] { return other; }));
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ForcedOfflineFailsEveryRequestWithoutTouchingTheNetwork) {
    std::optional<HttpResponse> inFlight;
    client.get(server.url("/slow"), [&](const HttpResponse& r) { inFlight = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return server.hits() == 1; }));

    // Going offline also fails the request already in flight, not just those sent afterwards.
    client.setForcedOffline(true);
    EXPECT_EQ(client.reachability(), Reachability::None);
    std::optional<HttpResponse> get, post;
    client.get(server.url("/ok"), [&](const HttpResponse& r) { get = r; });
    client.postJson(server.url("/echo"), "{}", {}, [&](const HttpResponse& r) { post = r; });
    EXPECT_FALSE(get || post); // failures wait for poll() like any other completion
    ASSERT_TRUE(pollUntil(client, [&] { return inFlight && get && post; }));
    for (const auto* r : {&*inFlight, &*get, &*post}) {
        EXPECT_EQ(r->outcome, HttpOutcome::ConnectionError);
        EXPECT_EQ(r->status, 0);
        EXPECT_FALSE(r->error.empty());
    }
    // Still the one hit from the first request: neither of the two sent while offline reached the
    // server.
    EXPECT_EQ(server.hits(), 1);

    client.setForcedOffline(false);
    std::optional<HttpResponse> back;
    client.get(server.url("/ok"), [&](const HttpResponse& r) { back = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return back.has_value(); }));
    EXPECT_TRUE(back->ok());
}
