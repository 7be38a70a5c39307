/*
 * Runs the cloud-save requests as routines and turns each outcome into a call of the stored
 * handlers. A call stores its handlers, builds Url through the virtual InitCall and starts a
 * routine; the routine lets SetMethod and SetHeaders shape the request, waits for the response and
 * ends in SuccessAction or ErrorAction. Load and store differ from the base in address, method and
 * the Authorization header, while the login replaces the routine and goes through the publisher
 * SDK. Login has to succeed first, because it puts the server id and token into the manager, from
 * which the other two calls read them.
 */
#include "accounts/ApiCall.h"

#include "accounts/ApiSaveManager.h"
#include "engine/core/Pending.h"
#include "engine/net/HttpClient.h"
#include "foundation/OwnDebug.h"

#include <cstdint>
#include <optional>

namespace ApiSave {

namespace {

// Both texts reach the error handler under "error". The first means the request was not sent; the
// second covers the failures detected after that, from a bad status to an unusable server id.
const char* const LoginSendError = "Не можем отправить запрос через Palvex";
const char* const LoginError = "Ошибка авторизации";

// A reply text as a JSON object, or nothing.
std::optional<Reply> parseObject(const std::string& text) {
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    // Valid JSON that is not an object, such as [1] or 5, is refused too, so the handlers can use
    // find with keys.
    Reply reply = Reply::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return std::nullopt;
    return reply;
}

} // namespace

std::string ApiCall::_baseUrl() const {
    return manager_ ? manager_->_apiUrl : std::string();
}

void ApiCall::InitCall() {
    Url = _baseUrl();
}

void ApiCall::SetMethod(engine::HttpRequest& request) {
    request.method = _httpMethod;
}

void ApiCall::SetHeaders(engine::HttpRequest& request) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.headers.push_back({"Accept", "application/json"});
}

// Serialises the body at once, so the caller may change or drop it as soon as this returns.
void ApiCall::Call(const nlohmann::json& body, ReplyHandler callback, ReplyHandler errorCallback) {
    CallWithText(body.dump(), std::move(callback), std::move(errorCallback));
}

void ApiCall::CallWithText(std::string bodyText, ReplyHandler callback, ReplyHandler errorCallback) {
    // The address must be ready before the routine starts, because RequestRoutine reads Url. It is
    // rebuilt for each call, which lets a server id learned at login take effect.
    InitCall();
    OwnDebug::Log("Call", 0);
    // The handlers live in the component and not in the routine, so a reply goes to whatever the
    // latest call stored here.
    _callback = std::move(callback);
    _errorCallback = std::move(errorCallback);
    startRoutine(RequestRoutine(std::move(bodyText)));
}

void ApiCall::Call(const nlohmann::json& body, StatusHandler callbackStatus) {
    InitCall();
    OwnDebug::Log("Call", 0);
    _callbackStatus = std::move(callbackStatus);
    startRoutine(RequestRoutine(body.dump()));
}

void ApiCall::SuccessAction(const Reply& reply) {
    CallbackRaise(reply);
}

void ApiCall::ErrorAction(const Reply& reply) {
    ErrorCallbackRaise(reply);
}

// Both handler kinds are tried, since which of them is set depends on the Call overload used; an
// empty std::function would throw if invoked.
void ApiCall::CallbackRaise(const Reply& reply) {
    if (_callback) _callback(reply);
    if (_callbackStatus) _callbackStatus(true);
}

void ApiCall::ErrorCallbackRaise(const Reply& reply) {
    if (_errorCallback) _errorCallback(reply);
    if (_callbackStatus) _callbackStatus(false);
}

// The body is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first suspension.
engine::Routine ApiCall::RequestRoutine(std::string body) {
    engine::HttpClient* http = manager_ ? manager_->http : nullptr;
    if (!http) {
        ErrorAction(Reply{{"error", "no HTTP client"}, {"errorText", ""}});
        co_return;
    }
    engine::HttpRequest request;
    request.url = Url;
    // A default that SetMethod then replaces with _httpMethod, which is how the store call becomes
    // a PUT.
    request.method = "POST";
    SetMethod(request);
    request.body = std::move(body);
    SetHeaders(request);

    engine::Pending<engine::HttpResponse> done;
    // The lambda holds its own copy of done, and completing that copy is what resumes the co_await
    // below.
    http->send(std::move(request), [done](const engine::HttpResponse& r) mutable { done.complete(r); });
    engine::HttpResponse response = co_await done;

    if (response.ok() && response.status < 400) {
        // Replies carry the save, which holds a sign-in token: only the size is logged.
        OwnDebug::Log("Result: " + std::to_string(response.body.size()) + " bytes, code " +
                          std::to_string(response.status),
                      0);
        // A body that is not a JSON object calls neither handler. A caller that must not wait
        // forever needs its own time limit, as CloudSaveController has for uploads.
        if (auto reply = parseObject(response.body)) SuccessAction(*reply);
        co_return;
    }
    OwnDebug::LogError("Error: " + response.error + " " + response.body);
    ErrorAction(Reply{{"error", response.error}, {"errorText", response.body}});
}

// ---- load and store

void ApiLoadSave::InitCall() {
    // Server id 7 gives the base address followed by /api/v1/save/7. Before a login the id is
    // still 0.
    Url = _baseUrl() + _url + std::to_string(manager_ ? manager_->ServerId : 0);
}

void ApiLoadSave::SetMethod(engine::HttpRequest& request) {
    request.method = _httpMethod;
    OwnDebug::Log("Method " + _httpMethod, 0);
}

void ApiLoadSave::SetHeaders(engine::HttpRequest& request) {
    // The base adds the JSON headers first; an override that skipped it would send the body
    // without its content type.
    ApiCall::SetHeaders(request);
    request.headers.push_back({"Authorization", manager_ ? manager_->serverToken() : std::string()});
}

void ApiLoadSave::SuccessAction(const Reply& reply) {
    OwnDebug::Log("SuccessAction Load Save", 0);
    // A reply without "message" ends here with no handler called.
    auto message = reply.find("message");
    if (message == reply.end()) return;
    if (message->is_object() && message->contains("save")) {
        const Reply& save = (*message)["save"];
        // A null save becomes empty text and still counts as a successful load, unlike a missing
        // "save". A string is taken without its JSON quotes, so "abc" gives abc, while an object
        // such as {"a":1} is written out as JSON text.
        std::string text = save.is_null()     ? std::string()
                           : save.is_string() ? save.get<std::string>()
                                              : save.dump();
        CallbackRaise(Reply{{"saveText", text}});
    } else {
        // CloudSaveController compares this text with its NoCloudSaveText to tell "no copy stored"
        // from a failure, so the two must stay identical.
        ErrorCallbackRaise(Reply{{"errorText", "Server save data NULL"}});
    }
}

// Same address as the load; the server tells the two apart by the method.
void ApiSave::InitCall() {
    Url = _baseUrl() + _url + std::to_string(manager_ ? manager_->ServerId : 0);
}

void ApiSave::SetMethod(engine::HttpRequest& request) {
    request.method = _httpMethod;
    OwnDebug::Log("Method " + _httpMethod, 0);
}

void ApiSave::SetHeaders(engine::HttpRequest& request) {
    ApiCall::SetHeaders(request);
    request.headers.push_back({"Authorization", manager_ ? manager_->serverToken() : std::string()});
}

// ---- login through the publisher layer

void ApiLoginAndroid::InitCall() {
    Url = _baseUrl() + _url;
}

void ApiLoginAndroid::Call(const nlohmann::json& /*body: not sent*/, StatusHandler callbackStatus) {
    InitCall();
    OwnDebug::Log("Call", 0);
    _callbackStatus = std::move(callbackStatus);
    startRoutine(LoginRoutine(Url));
}

engine::Routine ApiLoginAndroid::LoginRoutine(std::string url) {
    IPublisherSdk* sdk = manager_ ? manager_->publisher : nullptr;
    using Result = std::pair<long, std::string>;
    // The SDK answers through a callback with two values, so they are paired to pass through one
    // Pending.
    engine::Pending<Result> done;
    bool sent = sdk && sdk->SignedPost(url, {{"build_type", "release"}},
                                       [done](long status, const std::string& raw) mutable {
                                           done.complete(Result{status, raw});
                                       });
    // When the post was not accepted, nothing can be relied on to complete done, so the routine
    // must leave before the co_await.
    if (!sent) {
        ErrorAction(Reply{{"error", LoginSendError}});
        co_return;
    }
    Result result = co_await done;
    BatchPostMakeRequestCallback(result.first, result.second);
}

void ApiLoginAndroid::BatchPostMakeRequestCallback(long status, const std::string& raw) {
    IPublisherSdk* sdk = manager_ ? manager_->publisher : nullptr;
    // Only 200 to 299 passes here, stricter than the below-400 test of RequestRoutine. The SDK is
    // looked up again because it is needed to decode the raw answer.
    if (status < 200 || status > 299 || !sdk) {
        ErrorAction(Reply{{"error", LoginError}});
        return;
    }
    PublisherResult decoded;
    if (!sdk->Decode(status, raw, decoded)) {
        ErrorAction(Reply{{"error", LoginError}});
        return;
    }
    OwnDebug::Log("Returned status code from the external server: " + std::to_string(decoded.status), 0);
    auto reply = parseObject(decoded.text);
    if (!reply) {
        ErrorAction(Reply{{"error", LoginError}});
        return;
    }
    SuccessAction(*reply);
}

void ApiLoginAndroid::SuccessAction(const Reply& reply) {
    OwnDebug::Log("SuccessAction Login", 0);
    if (!manager_) return;
    auto message = reply.find("message");
    // Both keys are checked before the lookups below, since operator[] on a const JSON object
    // requires the key to exist.
    if (message == reply.end() || !message->is_object() || !message->contains("Authorization") ||
        !message->contains("server_id"))
        return;
    const Reply& id = (*message)["server_id"];
    const Reply& token = (*message)["Authorization"];
    std::optional<int> serverId;
    // The id may come as a number or as text, and must fit an int. A fraction such as 7.5 is not
    // an integer and is refused.
    if (id.is_number_integer() && id.get<int64_t>() >= INT32_MIN && id.get<int64_t>() <= INT32_MAX)
        serverId = id.get<int>();
    else if (id.is_string()) {
        try {
            size_t used = 0;
            long value = std::stol(id.get<std::string>(), &used);
            // The whole string must be digits as far as stol is concerned: "42" uses 2 of 2
            // characters and is accepted, "42a" uses 2 of 3 and is refused. A value too large for
            // long throws and is caught, which leaves serverId empty.
            if (used == id.get<std::string>().size() && value >= INT32_MIN && value <= INT32_MAX)
                serverId = static_cast<int>(value);
        } catch (const std::exception&) {
        }
    }
    if (!serverId || token.is_null()) {
        ErrorAction(Reply{{"error", LoginError}});
        return;
    }
    // Id and token are stored before the handlers run, because the login handler may start the
    // load straight away and that request needs both.
    manager_->SetServerId(*serverId);
    manager_->SetServerToken(token.is_string() ? token.get<std::string>() : token.dump());
    CallbackRaise(reply);
}

} // namespace ApiSave
