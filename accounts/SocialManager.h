#pragma once
// The older game server's player records for leaderboards, and the component that holds
// them. Nothing in the game fills the maps; the record's name and photo work on their own.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Quillon::Server {

enum class SocialNet { None = 0, Meta = 1 };

class SocialData : public std::enable_shared_from_this<SocialData> {
  public:
    std::string ID;
    std::string MetaID;
    std::string NickName;
    std::string FirstName;
    std::string LastName;
    bool Premium = false;
    int Chapters = 0;
    int Books = 0;
    int Dates = 0;
    int Cards = 0;
    int Points = 0;
    std::string Photo; // a picture address
    std::shared_ptr<engine::Texture> PhotoImg;

    // First and last name (the nickname when both are empty); over 20 characters it
    // becomes its first 17 and "...".
    std::string Name() const;
    // Fetches Photo into PhotoImg (bounded like every picture), then calls the handler,
    // also when nothing came. Runs on the social manager; without one the handler runs at
    // once. The record must be held by a shared pointer.
    void DownloadPhoto(std::function<void()> handler);
};

class SocialManager : public engine::Component {
  public:
    static SocialManager* Instance;

    std::string UserId;
    using Records = std::map<std::string, std::shared_ptr<Server::SocialData>>;
    Records SocialData; // the player's own records
    Records TopAll;
    Records TopRegion;
    Records TopFriends;

    ~SocialManager() override;

    // Takes the player id from the server manager and logs in there.
    void Init();
    // The game hidden or shown: time stops while it is hidden.
    void OnGameVisibility(bool shown);
    void InitFBCallback() {}
    void LoginFB() {}
    void LogoutFB() {}

    static void ResetForTests() { Instance = nullptr; }

  protected:
    void awake() override;
};

} // namespace Quillon::Server

ENGINE_REGISTER_COMPONENT(Quillon::Server::SocialManager, engine::Component, "Quillon.Server.SocialManager");
