#pragma once
// The VK plug-in's desktop form: sign-in, sign-out and API method calls over HTTP to the
// social network's stand-in (the backend stand-in serves it on loopback). The access token
// the stand-in issues stays in memory and goes only into the request headers.
#include "accounts/IVkPlugin.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine {
class HttpClient;
}

class DesktopVkPlugin : public engine::Component, public IVkPlugin {
  public:
    engine::HttpClient* http = nullptr;
    std::string baseUrl; // ends with "/": "<base>login", "<base>method/<name>"

    int64_t CurrentUserId() const override { return userId_; }
    bool IsLoggedIn() const override { return !accessToken_.empty(); }
    void Logout() override;
    void Login() override;
    void Request(const std::string& method,
                 std::function<void(const std::optional<std::string>&)> done) override;

  private:
    engine::Routine LoginRoutine();
    engine::Routine RequestRoutine(std::string method, std::function<void(const std::optional<std::string>&)> done);

    int64_t userId_ = 0;
    std::string accessToken_;
};

ENGINE_REGISTER_COMPONENT(DesktopVkPlugin, engine::Component, "DesktopVkPlugin");
