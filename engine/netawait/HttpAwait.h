#pragma once
// Web requests on the frame loop. pollEachFrame makes the engine poll a client in its
// platform step, so replies reach their routines in the routine step of the same frame.
// HttpCall is one request a routine awaits:
//
//   engine::HttpCall call(http, engine::HttpRequest{.url = url});
//   const engine::HttpResponse& reply = co_await call;
//
// The call lives in the routine's frame: when the routine is stopped (its handle, its
// object switched off or destroyed) the call goes with it and aborts the request, so no
// reply is ever delivered to a routine that is gone. The client must outlive its calls.
#include "engine/core/Engine.h"
#include "engine/core/Pending.h"
#include "engine/net/HttpClient.h"

#include <utility>

namespace engine {

// Polls `client` once a frame at the platform step of `engine`; remove the callback with
// Engine::removePhaseCallback before the client goes.
inline CallbackId pollEachFrame(Engine& engine, HttpClient& client) {
    return engine.addPhaseCallback(Phase::Platform, "http poll", [&client] { client.poll(); });
}

class HttpCall {
  public:
    // Sends at once.
    HttpCall(HttpClient& client, HttpRequest request) : client_(&client) {
        Pending<HttpResponse> reply = reply_;
        id_ = client.send(std::move(request), [reply](const HttpResponse& r) mutable { reply.complete(r); });
    }
    ~HttpCall() { abort(); }
    HttpCall(const HttpCall&) = delete;
    HttpCall& operator=(const HttpCall&) = delete;

    // Ends the request if it is still in flight; its reply never arrives.
    void abort() {
        if (client_ && !reply_.done() && client_->isPending(id_)) client_->abort(id_);
    }

    bool done() const { return reply_.done(); }
    // Only after done().
    const HttpResponse& response() const { return reply_.value(); }
    float progress() const { return client_->progress(id_); }
    HttpClient::RequestId id() const { return id_; }
    const Pending<HttpResponse>& pending() const { return reply_; }

    auto operator co_await() const { return reply_.operator co_await(); }

  private:
    HttpClient* client_;
    HttpClient::RequestId id_ = 0;
    Pending<HttpResponse> reply_;
};

} // namespace engine
