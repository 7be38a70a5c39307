// The referral-server client: each send operation's guard, log line and body, the shared
// authentication object, the connection step and the platform names.
#include "AnalyticsTestSupport.h"

#include "accounts/Social_Module.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"

using namespace accounts_test;
using nlohmann::ordered_json;

namespace {

// Fixture with a registered player whose id, second id and token are distinct, recognisable
// values. Connect() is left to the tests, because some of them need the client before it is
// initialised.
class SocialServerApi : public ::testing::Test, public AnalyticsWorld {
  protected:
    SocialServerApi() {
        auto& object = engine().createObject("Social");
        server = &object.addComponent<Social_ServerAPI>();
        module = &object.addComponent<Social_Module>();
        module->serverApi = server;
        Social_Data data;
        data.firstEntryMade = true;
        data.userData.id = 4321;
        data.userData.subId = 77;
        data.userData.token = "srv-secret-token-42";
        module->Init(data, Social_JsonServerData{}, [] {});
    }
    ~SocialServerApi() override {
        Social_Module::ResetForTests();
        Social_ServerAPI::ResetForTests();
    }

    Social_ServerAPI* server = nullptr;
    Social_Module* module = nullptr;
};

// One row for an operation that returns a body. The call is kept as a function so that the same
// row can run against an unconnected client and a connected one. The log line is matched as a part
// of the captured text.
struct SendCase {
    const char* name;
    std::function<Social_ServerAPI::Body(Social_ServerAPI&)> send;
    const char* logLine;
    ordered_json fields; // the body without "auth_data", keys in order
};

// Lists the operations with their arguments and expected bodies. The spaces around the code must
// survive, so it is not trimmed. Network ids travel as strings: 9007199254740993 is 2^53 + 1,
// which a double cannot hold and would turn into 9007199254740992. An empty photo address is still
// sent as an empty field.
std::vector<SendCase> sendCases() {
    using S = Social_ServerAPI;
    return {
        {"reward check", [](S& s) { return s.SendRewardCheck(); }, "SendRewardCheck(4321)", ordered_json::object()},
        {"referral check", [](S& s) { return s.SendReferralCheck(); }, "SendReferralCheck", ordered_json::object()},
        {"referral list", [](S& s) { return s.GetReferralList(); }, "GetReferralList", ordered_json::object()},
        {"code entered", [](S& s) { return s.SendRefferralEnter(" AB-12 "); }, "SendRefferralEnter",
         ordered_json::parse(R"({"referral_code":" AB-12 "})")},
        {"rewards taken", [](S& s) { return s.SendRewardReceive({3, 9}); }, "SendRewardReceive",
         ordered_json::parse(R"({"reward_ids":[3,9]})")},
        {"VK id", [](S& s) { return s.SendVkId(9007199254740993, "http://p/1.png"); }, "SendVkId",
         ordered_json::parse(R"({"vk_id":"9007199254740993","photo_url":"http://p/1.png"})")},
        {"other network id", [](S& s) { return s.SendFbId(12, ""); }, "SendFbId",
         ordered_json::parse(R"({"fb_id":"12","photo_url":""})")},
        {"story end", [](S& s) { return s.SendEndStorie(); }, "SendEndStorie", ordered_json::object()},
        {"first purchase", [](S& s) { return s.SendFirstBuy(); }, "SendFirstBuy", ordered_json::object()},
        {"push token", [](S& s) { return s.SendPushToken("push-abc"); }, "SendPushToken send",
         ordered_json::parse(R"({"push_token":"push-abc"})")},
    };
}

} // namespace

// The fixture has not called Connect(), so the operations in the table return no body and the two
// others return false. The silence of the log matters as well: the guard has to come before the
// log line.
TEST_F(SocialServerApi, EveryGuardedOperationWaitsForTheClient) {
    engine::log::Capture capture;
    for (const auto& c : sendCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.send(*server).has_value());
    }
    EXPECT_FALSE(server->SendBalance(10, 2));
    EXPECT_FALSE(server->SendLocalizationReview("English", "book7", 2, 5, "good"));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

TEST_F(SocialServerApi, EachOperationLogsAndBuildsItsBody) {
    server->Connect();
    for (const auto& c : sendCases()) {
        SCOPED_TRACE(c.name);
        // A capture per operation, so a line logged by an earlier row cannot stand in for a
        // missing one.
        engine::log::Capture capture;
        auto body = c.send(*server);
        ASSERT_TRUE(body.has_value());
        EXPECT_TRUE(capture.contains(c.logLine));
        ASSERT_TRUE(body->contains("auth_data"));
        // Copied out before the erase below, which leaves the operation's own fields to be
        // compared. The check that "auth_data" comes first also has to precede the erase.
        ordered_json auth = (*body)["auth_data"];
        EXPECT_EQ(body->begin().key(), "auth_data");
        body->erase("auth_data");
        // ordered_json keeps its members in insertion order and compares them in that order, so
        // swapped fields fail here too.
        EXPECT_EQ(*body, c.fields);
        // "id" and "sub_id" numbers, the proof checks against the id, the secret as saved.
        std::vector<std::string> keys;
        for (auto it = auth.begin(); it != auth.end(); ++it) keys.push_back(it.key());
        // The order is part of the expectation. A sorting JSON type would give id, open_token,
        // secret_token, sub_id instead.
        EXPECT_EQ(keys, (std::vector<std::string>{"id", "sub_id", "open_token", "secret_token"}));
        EXPECT_EQ(auth["id"], 4321);
        EXPECT_EQ(auth["sub_id"], 77);
        // The open token is not compared with fixed text; it is enough that Token::Check accepts
        // it for this id.
        EXPECT_TRUE(Token::Check(4321, auth["open_token"].get<std::string>()));
        EXPECT_EQ(auth["secret_token"], "srv-secret-token-42");
        // Neither the saved secret nor the proof just built may show up in the operation's log
        // lines.
        for (const auto& line : capture.lines()) {
            EXPECT_EQ(line.text.find("srv-secret-token-42"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(auth["open_token"].get<std::string>()), std::string::npos) << line.text;
        }
    }
    // These two return a bool and not a body, so they stand outside the table and are checked for
    // success and their log line.
    engine::log::Capture capture;
    EXPECT_TRUE(server->SendBalance(10, 2));
    EXPECT_TRUE(server->SendLocalizationReview("English", "book7", 2, 5, "good"));
    EXPECT_TRUE(capture.contains("SendBalance"));
    EXPECT_TRUE(capture.contains("SendLocalizationReview"));
}

// A default user record stands for a player without a server id: both ids go out as -1 and the
// secret as an empty string, with no field left out.
TEST_F(SocialServerApi, AnUnregisteredPlayerSendsMinusOneAndNoSecret) {
    Token token;
    const ordered_json auth = Social_ServerAPI::AuthData(Social_UserData{}, token);
    // The actual open token is spliced into the expected text, so this comparison pins everything
    // except the token's value. Token::Check below covers that value, against -1.
    EXPECT_EQ(auth, ordered_json::parse(R"({"id":-1,"sub_id":-1,"open_token":")" +
                                        auth["open_token"].get<std::string>() + R"(","secret_token":""})"));
    EXPECT_TRUE(Token::Check(-1, auth["open_token"].get<std::string>()));
}

// Runs without Connect(), unlike the guarded operations. The body has no "auth_data"; its proof
// belongs to the token id in the same body and not to the player's id 4321.
TEST_F(SocialServerApi, ConnectionDataCarriesANewProvenTokenId) {
    engine::log::Capture capture;
    auto body = server->SendConnectionData(); // no guard
    ASSERT_TRUE(body.has_value());
    std::vector<std::string> keys;
    for (auto it = body->begin(); it != body->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"platform", "push_id", "language", "open_token", "token_id"}));
    ASSERT_TRUE((*body)["token_id"].is_number_integer());
    const int tokenId = (*body)["token_id"];
    // The two bounds together demand exactly six digits.
    EXPECT_GE(tokenId, 100000);
    EXPECT_LE(tokenId, 999999);
    EXPECT_TRUE(Token::Check(tokenId, (*body)["open_token"].get<std::string>()));
    EXPECT_EQ((*body)["push_id"], "undefined DeviceId");
    EXPECT_EQ((*body)["platform"], "android");
    // The token id is searched for as decimal text, so a log line that merely contains those six
    // digits would fail too.
    for (const auto& line : capture.lines())
        EXPECT_EQ(line.text.find(std::to_string(tokenId)), std::string::npos) << line.text;
}

TEST_F(SocialServerApi, PlatformNamesAreThePlatformsOwnOffThePhones) {
    struct Case {
        RuntimePlatform platform;
        const char* name;
    };
    // A name that none of the other rows expects, so "linux" in the last row can only come from
    // the device.
    engine::Device::instance().setPlatformName("linux");
    const Case cases[] = {{RuntimePlatform::IPhonePlayer, "ios"},
                          {RuntimePlatform::Android, "android"},
                          {RuntimePlatform::WindowsEditor, "WindowsEditor"},
                          {RuntimePlatform::OSXEditor, "OSXEditor"},
                          {RuntimePlatform::Other, "linux"}};
    for (const auto& c : cases) {
        AppPlatform::SetCurrent(c.platform);
        EXPECT_EQ(Social_ServerAPI::PlatformName(), c.name);
    }
    engine::Device::instance().reset();
}

// Two calls to Connect() raise OnInit once. OnConnection is also called twice, and the second call
// must send neither the reward check nor the balance again.
TEST_F(SocialServerApi, TheConnectionStepActsOnceAndInitRaisesItsEvent) {
    int inits = 0;
    Social_ServerAPI::OnInit.add([&] { ++inits; });
    server->Connect();
    server->Connect(); // initialised once
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(server->IsInited());
    {
        // This capture ends with its block, so the one opened after it sees the second
        // OnConnection alone.
        engine::log::Capture capture;
        server->OnConnection();
        EXPECT_TRUE(capture.contains("SendRewardCheck(4321)"));
        EXPECT_TRUE(capture.contains("SendReferralCheck"));
        EXPECT_TRUE(capture.contains("SendBalance"));
    }
    engine::log::Capture capture;
    server->OnConnection();
    EXPECT_FALSE(capture.contains("SendRewardCheck"));
    EXPECT_FALSE(capture.contains("SendBalance"));

}

TEST_F(SocialServerApi, AnUnregisteredPlayerConnectsWithTheConnectionData) {
    // Changed before connecting, because the id decides the branch: with -1 the connection data
    // goes out in place of the reward check, while the balance is sent in both cases.
    module->Data->userData.id = -1;
    server->Connect();
    engine::log::Capture capture;
    server->OnConnection();
    EXPECT_TRUE(capture.contains("SendConnectionData"));
    EXPECT_FALSE(capture.contains("SendRewardCheck"));
    EXPECT_TRUE(capture.contains("SendBalance"));
}
