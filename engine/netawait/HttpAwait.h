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
// reply is ever delivered to a routine that is gone. A call that outlives its client (torn
// down first at the end of a run) is left with nothing to abort and never touches it.
#include "engine/core/Engine.h"
#include "engine/core/Pending.h"
#include "engine/net/HttpClient.h"

#include <memory>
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
    HttpCall(HttpClient& client, HttpRequest request) : client_(&client), lifetime_(client.lifetime()) {
        Pending<HttpResponse> reply = reply_;
        id_ = client.send(std::move(request), [reply](const HttpResponse& r) mutable { reply.complete(r); });
    }
    ~HttpCall() { abort(); }
    HttpCall(const HttpCall&) = delete;
    HttpCall& operator=(const HttpCall&) = delete;

    // Ends the request if it is still in flight; its reply never arrives.
    void abort() {
        HttpClient* c = client();
        if (c && !reply_.done() && c->isPending(id_)) c->abort(id_);
    }

    bool done() const { return reply_.done(); }
    // Only after done().
    const HttpResponse& response() const { return reply_.value(); }
    // 1 once the client is gone, as for a request it no longer knows.
    float progress() const {
        HttpClient* c = client();
        return c ? c->progress(id_) : 1.0f;
    }
    HttpClient::RequestId id() const { return id_; }
    const Pending<HttpResponse>& pending() const { return reply_; }

    auto operator co_await() const { return reply_.operator co_await(); }

  private:
    HttpClient* client() const { return lifetime_.expired() ? nullptr : client_; }

    HttpClient* client_;
    std::weak_ptr<const void> lifetime_;
    HttpClient::RequestId id_ = 0;
    Pending<HttpResponse> reply_;
};

} // namespace engine
