/*
 * Sign-in posts to the login address and keeps the user id and token from the reply; API calls
 * then post their query with that token as a bearer header. Login and Request only start a
 * routine, so results come back through the hooks or the callback. A method call made while no
 * token is held sends nothing and reports no reply.
 */
#include "accounts/DesktopVkPlugin.h"

#include "engine/netawait/HttpAwait.h"
#include "foundation/OwnDebug.h"

#include <nlohmann/json.hpp>

void DesktopVkPlugin::Logout() {
    userId_ = 0;
    accessToken_.clear();
}

void DesktopVkPlugin::Login() {
    startRoutine(LoginRoutine());
}

engine::Routine DesktopVkPlugin::LoginRoutine() {
    auto fail = [this] {
        // The hook is copied before the call, so a handler that replaces the hook does not destroy
        // the function it is running in.
        if (auto failed = onSignInFailed) failed();
    };
    if (!http || baseUrl.empty()) {
        OwnDebug::LogError("VK plug-in: no sign-in address");
        fail();
        co_return;
    }
    engine::HttpRequest request;
    request.method = "POST";
    request.url = baseUrl + "login";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = "{}";
    // The player may take their time on the sign-in page; the module bounds the wait.
    request.totalTimeout = std::chrono::minutes(10);
    engine::HttpCall call(*http, std::move(request));
    const engine::HttpResponse& reply = co_await call;
    // With exceptions turned off, text that is not JSON parses to a discarded value, which
    // is_object() below turns down.
    const nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
    // Types are tested before get(), which throws on a mismatch: a user_id of "42" in quotes is
    // refused. A refusal leaves any earlier id and token in place.
    if (!reply.ok() || !answer.is_object() || !answer.contains("user_id") || !answer["user_id"].is_number_integer() ||
        !answer.contains("access_token") || !answer["access_token"].is_string() ||
        answer["access_token"].get<std::string>().empty()) {
        OwnDebug::LogWarning("VK plug-in: sign-in refused (" + std::to_string(reply.status) + ")");
        fail();
        co_return;
    }
    // Both values are stored before the hook runs, so its handler already sees the user as logged
    // in.
    userId_ = answer["user_id"].get<int64_t>();
    accessToken_ = answer["access_token"].get<std::string>();
    if (auto signedIn = onSignedIn) signedIn();
}

void DesktopVkPlugin::Request(const std::string& method,
                              std::function<void(const std::optional<std::string>&)> done) {
    startRoutine(RequestRoutine(method, std::move(done)));
}

// The arguments are taken by value because the coroutine frame must own them across the co_await.
engine::Routine DesktopVkPlugin::RequestRoutine(std::string method,
                                                std::function<void(const std::optional<std::string>&)> done) {
    if (!http || baseUrl.empty() || accessToken_.empty()) {
        if (done) done(std::nullopt);
        co_return;
    }
    // The query (which holds the user's id) travels in the body, not in the address.
    const size_t question = method.find('?');
    engine::HttpRequest request;
    request.method = "POST";
    // "users.get?user_ids=1" posts the body "user_ids=1" to "method/users.get"; without a "?" the
    // whole text is the name and the body is empty.
    request.url = baseUrl + "method/" + method.substr(0, question);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"Authorization", "Bearer " + accessToken_}};
    request.body = question == std::string::npos ? std::string() : method.substr(question + 1);
    engine::HttpCall call(*http, std::move(request));
    const engine::HttpResponse& reply = co_await call;
    if (!reply.ok()) {
        OwnDebug::LogWarning("VK plug-in: " + method.substr(0, question) + " failed (" +
                             std::to_string(reply.status) + ")");
        if (done) done(std::nullopt);
        co_return;
    }
    if (done) done(reply.body);
}
