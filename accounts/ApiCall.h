#pragma once
// One call of the cloud-save REST service per component: it sends one JSON request from a
// routine stepped once a frame and hands the reply object, or an error object, to the
// handlers of its last call. The load, the store and the publisher-signed login derive
// from it. The sign-in token goes out as a header and is never logged.
#include "engine/core/Component.h"
#include "engine/net/HttpTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace ApiSave {

class ApiSaveManager;

using Reply = nlohmann::json;
using ReplyHandler = std::function<void(const Reply&)>;
using StatusHandler = std::function<void(bool)>;

class ApiCall : public engine::Component {
  public:
    std::string Url;

    void SetManager(ApiSaveManager* manager) { manager_ = manager; }
    // The manager's base URL.
    std::string _baseUrl() const;

    virtual void InitCall();
    virtual void SetMethod(engine::HttpRequest& request);
    virtual void SetHeaders(engine::HttpRequest& request);
    virtual void Call(const nlohmann::json& body, ReplyHandler callback, ReplyHandler errorCallback);
    virtual void Call(const nlohmann::json& body, StatusHandler callbackStatus);
    // The same with the body already written as JSON text (made off the frame by a caller).
    void CallWithText(std::string bodyText, ReplyHandler callback, ReplyHandler errorCallback);
    virtual void SuccessAction(const Reply& reply);
    virtual void ErrorAction(const Reply& reply);
    virtual void CallbackRaise(const Reply& reply);
    virtual void ErrorCallbackRaise(const Reply& reply);

  protected:
    engine::Routine RequestRoutine(std::string body);

    std::string _httpMethod = "POST";
    ReplyHandler _callback;
    ReplyHandler _errorCallback;
    StatusHandler _callbackStatus;
    ApiSaveManager* manager_ = nullptr;
};

// The load of the stored save: POST base + "/api/v1/save/" + server id.
class ApiLoadSave : public ApiCall {
  public:
    ApiLoadSave() { _httpMethod = "POST"; }
    void InitCall() override;
    void SetMethod(engine::HttpRequest& request) override;
    void SetHeaders(engine::HttpRequest& request) override;
    // {"message": {"save": s}} gives {"saveText": s as text}; a "message" without "save"
    // the error {"errorText": "Server save data NULL"}; no "message" nothing.
    void SuccessAction(const Reply& reply) override;

  private:
    static constexpr const char* _url = "/api/v1/save/";
};

// The store of a new save: PUT base + "/api/v1/save/" + server id.
class ApiSave : public ApiCall {
  public:
    ApiSave() { _httpMethod = "PUT"; }
    void InitCall() override;
    void SetMethod(engine::HttpRequest& request) override;
    void SetHeaders(engine::HttpRequest& request) override;

  private:
    static constexpr const char* _url = "/api/v1/save/";
};

// The login, sent through the publisher SDK as a signed form POST to base + "/login".
class ApiLoginAndroid : public ApiCall {
  public:
    void InitCall() override;
    void Call(const nlohmann::json& body, StatusHandler callbackStatus) override;
    using ApiCall::Call;
    // Signs in only when "message" holds both "Authorization" and "server_id".
    void SuccessAction(const Reply& reply) override;
    void BatchPostMakeRequestCallback(long status, const std::string& raw);

  private:
    engine::Routine LoginRoutine(std::string url);
    static constexpr const char* _url = "/login";
};

} // namespace ApiSave
