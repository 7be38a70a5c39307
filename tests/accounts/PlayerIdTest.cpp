// The player id: made once per device, kept under "userID", never taken from a platform
// id of "0"; its form is the platform prefix and at most 20 digits.
#include "AnalyticsTestSupport.h"

#include "accounts/ServerManager.h"
#include "accounts/SocialManager.h"

#include <climits>
#include <regex>

using namespace accounts_test;
using Quillon::Server::ServerManager;
using Quillon::Server::SocialManager;

TEST(PlayerId, FormFromTheHash) {
    struct Case {
        int32_t hash;
        const char* platform;
        const char* id;
    };
    const Case cases[] = {
        {123456, "android", "g_123456123456123456"},      // six digits: the whole 18-digit text
        {-42, "ios", "a_424242"},                         // the absolute value
        {1234567, "", "g_12345671234567123456"},          // cut to 20 digits
        {INT32_MIN, "android", "g_21474836482147483648"}, // the lowest hash has an absolute value too
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerManager::UserIdFromHash(c.hash, c.platform), c.id);
}

TEST(PlayerId, MadeOnceAndKeptInStoredSettings) {
    EngineWorld world;
    auto settings = memorySettings();
    auto& object = world.engine().createObject("Server");
    auto* server = &object.addComponent<ServerManager>();
    server->settings = &settings;

    struct Case {
        RuntimePlatform platform;
        std::string localPlayer; // "" none
        std::string stored;
        std::string pattern;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, "", "", "g_[0-9]{1,20}"},
        {RuntimePlatform::IPhonePlayer, "", "", "a_[0-9]{1,20}"},
        {RuntimePlatform::Other, "", "", "g_[0-9]{1,20}"},
        {RuntimePlatform::Android, "0", "", "g_[0-9]{1,20}"},
        {RuntimePlatform::Android, "GP-778", "", "GP-778"},
        {RuntimePlatform::IPhonePlayer, "GP-778", "g_55", "g_55"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        AppPlatform::SetCurrent(c.platform);
        settings.deleteAll();
        if (!c.stored.empty()) settings.setString("userID", c.stored);
        std::string local = c.localPlayer;
        server->localPlayerId = [local] { return local; };
        std::string id = server->GetUserID();
        EXPECT_TRUE(std::regex_match(id, std::regex(c.pattern))) << id;
        EXPECT_EQ(settings.getString("userID"), id);
        EXPECT_EQ(server->GetUserID(), id); // stable
    }
    AppPlatform::SetCurrent(RuntimePlatform::Other);
}

TEST(PlayerId, StartRoutineMakesTheIdAfterTenSecondsAndStubsAreSafe) {
    EngineWorld world;
    auto settings = memorySettings();
    auto& object = world.engine().createObject("Server");
    auto* server = &object.addComponent<ServerManager>();
    server->settings = &settings;
    server->isConnection = [] { return true; };
    world.clock().advance(9.5);
    EXPECT_FALSE(settings.has("userID"));
    world.clock().advance(1.0);
    EXPECT_TRUE(settings.has("userID"));
    // The start routine then waits for the social manager and hands it the id.
    world.clock().step(3);
    EXPECT_EQ(server->routineCount(), 1u);
    auto* social = &world.engine().createObject("Social manager").addComponent<SocialManager>();
    world.clock().step(2);
    EXPECT_EQ(social->UserId, settings.getString("userID"));

    server->SetStatistics("", 0, 0, 0, 0);
    server->GetBonus("");
    server->Login();
    world.clock().step(2);
    EXPECT_EQ(server->routineCount(), 0u); // each call's routine has ended
    EXPECT_EQ(world.http.pendingCount(), 0u);

    // A second manager gives way to the first.
    auto& other = world.engine().createObject("Server 2");
    other.addComponent<ServerManager>();
    world.clock().step(1);
    EXPECT_EQ(ServerManager::Instance, server);
    EXPECT_EQ(world.engine().findObject("Server 2"), nullptr);
    ServerManager::ResetForTests();
    SocialManager::ResetForTests();
}
