/*
 * Asks a server for its time and answers through callbacks. StartAsync() runs Request() as a
 * routine of the host; Request() polls the call frame by frame and, when it runs to its end, calls
 * one of the two handlers if that one is set. ParseReply() turns a good body into the number
 * passed on.
 */
#include "foundation/startup/ServerTimeRequest.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/startup/GameServices.h"

#include <nlohmann/json.hpp>


std::optional<int64_t> ServerTimeRequest::ParseReply(const std::string& body) {
    // The false argument turns parse exceptions off, so bad JSON comes back as a discarded value.
    const nlohmann::json data = nlohmann::json::parse(body, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return std::nullopt;
    auto time = data.find("time");
    if (time == data.end() || !time->is_number()) return std::nullopt;
    // Read and scaled in single precision, as the page's record holds it.
    const float seconds = time->get<float>();
    const float ms = seconds * 1000.0f;
    // Moves the count from a 1970 start to a 1900 start: a time of 1000 is 1000000 ms and gives
    // 2208989800000.
    return Ms1900To1970 + static_cast<int64_t>(ms);
}

void ServerTimeRequest::StartAsync(engine::Component& host, const std::string& url,
                                   std::function<void(int64_t)> handler,
                                   std::function<void(const std::string&)> err_handler) {
    host.startRoutine(Request(url, std::move(handler), std::move(err_handler)));
}

// The text and the handlers are taken by value, since the routine outlives the call that started
// it.
engine::Routine ServerTimeRequest::Request(std::string url, std::function<void(int64_t)> handler,
                                           std::function<void(const std::string&)> err_handler) {
    engine::HttpClient* http = GameServices::Current().http;
    if (!http) {
        if (err_handler) err_handler("no HTTP client");
        co_return;
    }
    engine::HttpCall call(*http, engine::HttpRequest{.url = url});
    double elapsed = 0;
    engine::Engine* engine = engine::Engine::current();
    while (!call.done()) {
        co_await engine::nextFrame();
        if (engine) elapsed += engine->time().deltaTime();
        // A reply that arrives in the very frame that passes the limit is still used, hence the
        // second look at done().
        if (elapsed > TimeoutSeconds && !call.done()) {
            call.abort();
            if (err_handler) err_handler("timeout");
            co_return;
        }
    }
    const engine::HttpResponse& reply = call.response();
    if (!reply.ok()) {
        // A failure without a text of its own is reported as "error", so the handler does not get
        // an empty message.
        if (err_handler) err_handler(reply.error.empty() ? "error" : reply.error);
        co_return;
    }
    const std::optional<int64_t> ms = ParseReply(reply.body);
    if (!ms) {
        if (err_handler) err_handler("parse error");
        co_return;
    }
    if (handler) handler(*ms);
}
