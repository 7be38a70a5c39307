/*
 * Holds the sign-in state and passes each cloud request to the component that performs it. On
 * awake the first manager becomes Instance and adds the three call components to its own object.
 * CloudInit logs in and reports the result, after which LoadSave, Save and SaveText can use the
 * stored id and token.
 */
#include "accounts/ApiSaveManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/OwnDebug.h"

namespace ApiSave {

ApiSaveManager* ApiSaveManager::Instance = nullptr;

ApiSaveManager::~ApiSaveManager() {
    // A duplicate being destroyed must not clear the pointer to the manager still in use.
    if (Instance == this) Instance = nullptr;
}

void ApiSaveManager::awake() {
    if (Instance && Instance != this) {
        engine().destroy(object());
        // Leaving here skips Initialization, so a duplicate's call pointers stay null; the request
        // methods test them for that reason.
        return;
    }
    Instance = this;
    object().setKeepAcrossLoads(true);
    Initialization();
}

void ApiSaveManager::Initialization() {
    _apiLoginAndroid = &object().addComponent<ApiLoginAndroid>();
    _apiSave = &object().addComponent<ApiSave>();
    _apiLoadSave = &object().addComponent<ApiLoadSave>();
    // Without the back pointer a call finds no transport and ends in its error handler.
    for (ApiCall* call : {static_cast<ApiCall*>(_apiLoginAndroid), static_cast<ApiCall*>(_apiSave),
                          static_cast<ApiCall*>(_apiLoadSave)})
        call->SetManager(this);
}

void ApiSaveManager::CloudInit(StatusHandler callback) {
    _cloudInitCallback = std::move(callback);
    Login([this](bool result) { SetCloudInited(result); });
}

void ApiSaveManager::Login(StatusHandler callbackStatus) {
    if (_apiLoginAndroid) _apiLoginAndroid->Call(nlohmann::json::object(), std::move(callbackStatus));
}

void ApiSaveManager::SetCloudInited(bool result) {
    // The callback runs while CloudInited still has its old value, so it must go by its argument.
    if (_cloudInitCallback) _cloudInitCallback(result);
    CloudInited = result;
}

void ApiSaveManager::LoadSave(ReplyHandler callback, ReplyHandler errorCallback) {
    nlohmann::json body = {{"platform_id", ServerId}};
    OwnDebug::Log("platform_id " + std::to_string(ServerId), 0);
    if (_apiLoadSave) _apiLoadSave->Call(body, std::move(callback), std::move(errorCallback));
}

void ApiSaveManager::Save(const nlohmann::json& body, ReplyHandler callback, ReplyHandler errorCallback) {
    if (_apiSave) _apiSave->Call(body, std::move(callback), std::move(errorCallback));
}

void ApiSaveManager::SaveText(std::string bodyText, ReplyHandler callback, ReplyHandler errorCallback) {
    if (_apiSave) _apiSave->CallWithText(std::move(bodyText), std::move(callback), std::move(errorCallback));
}

} // namespace ApiSave
