#pragma once
// What the social module needs of the VK plug-in: the signed-in user, signing in and out,
// and calls of the network's API methods, whose replies are JSON texts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class IVkPlugin {
  public:
    virtual ~IVkPlugin() = default;
    // 0 while nobody is signed in.
    virtual int64_t CurrentUserId() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void Logout() = 0;
    // Asks the player to sign in; the answer comes through the two hooks below (or never,
    // when the player walks away).
    virtual void Login() = 0;
    std::function<void()> onSignedIn;
    std::function<void()> onSignInFailed;
    // An API method with its query ("users.get?user_ids=1&fields=photo_100"); `done` gets
    // the reply text, or none when no reply came.
    virtual void Request(const std::string& method,
                         std::function<void(const std::optional<std::string>&)> done) = 0;
};
