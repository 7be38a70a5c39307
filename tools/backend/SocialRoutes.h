#pragma once
// The social network's stand-in, for the game's desktop VK plug-in: "/social/login" signs
// in (or is refused, or never answers, as the stand-in is told), "/social/method/users.get"
// gives the signed-in user's profile with a photo address, "/social/method/execute.inGroup"
// answers whether the user is a member of the group, and "/social/photo/<id>.png" serves the
// photo. Method calls need the access token that the sign-in issued.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace backend {

struct SocialStandIn {
    enum class SignIn { Succeed, Fail, Never };
    SignIn signIn = SignIn::Succeed;
    bool member = true;
    int64_t userId = 512345678;
    std::string firstName = "Анна";
    std::string lastName = "Соколова";
};

// What the routes share with the server: the stand-in's answers and the tokens issued.
class SocialState {
  public:
    explicit SocialState(SocialStandIn standIn) : standIn_(std::move(standIn)) {}
    void set(SocialStandIn standIn);
    SocialStandIn get() const;
    std::string issueToken();
    bool knows(const std::string& token) const;
    // Holds a sign-in that never answers until release (the server stopping).
    void waitForRelease();
    void release();

  private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    SocialStandIn standIn_;
    std::set<std::string> tokens_;
};

void addSocialRoutes(httplib::Server& http, SocialState& state);

} // namespace backend
