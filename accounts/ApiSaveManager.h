#pragma once
// The cloud-save REST client: owns one component per call and the sign-in state (server
// id and token). The first manager created is the instance; a later one destroys its own
// object. The token is kept in memory only and never logged.
#include "accounts/ApiCall.h"
#include "accounts/PublisherSdk.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine {
class HttpClient;
}

namespace ApiSave {

class ApiSaveManager : public engine::Component {
  public:
    static ApiSaveManager* Instance;

    // Transport, set before the first call: the HTTP client for the load and the store,
    // the publisher layer for the login.
    engine::HttpClient* http = nullptr;
    IPublisherSdk* publisher = nullptr;

    std::string _apiUrlEditor; // kept, unused
    std::string _apiUrl;       // "https://" and the service's host; a setting
    int ServerId = 0;
    bool CloudInited = false;

    ~ApiSaveManager() override;

    void CloudInit(StatusHandler callback);
    void Login(StatusHandler callbackStatus);
    void SetCloudInited(bool result);
    void LoadSave(ReplyHandler callback, ReplyHandler errorCallback);
    void Save(const nlohmann::json& body, ReplyHandler callback, ReplyHandler errorCallback);
    // The store with its body already written as JSON text.
    void SaveText(std::string bodyText, ReplyHandler callback, ReplyHandler errorCallback);

    const std::string& ApiUrl() const { return _apiUrl; }
    bool Authorized() const { return !ServerToken.empty() && ServerId != 0; }
    void SetServerToken(const std::string& token) { ServerToken = token; }
    void SetServerId(int id) { ServerId = id; }
    // For the Authorization header only.
    const std::string& serverToken() const { return ServerToken; }

    ApiLoginAndroid* loginCall() const { return _apiLoginAndroid; }
    ApiLoadSave* loadCall() const { return _apiLoadSave; }
    ApiSave* saveCall() const { return _apiSave; }

    static void ResetForTests() { Instance = nullptr; }

  protected:
    void awake() override;

  private:
    void Initialization();

    std::string ServerToken;
    ApiLoginAndroid* _apiLoginAndroid = nullptr;
    ApiSave* _apiSave = nullptr;
    ApiLoadSave* _apiLoadSave = nullptr;
    StatusHandler _cloudInitCallback;
};

} // namespace ApiSave

// Named in scenes by its short and its full name.
[[maybe_unused]] static const engine::TypeInfo& apiSaveManagerRegistration =
    engine::registerComponent<ApiSave::ApiSaveManager, engine::Component>("ApiSaveManager", "ApiSave.ApiSaveManager");
