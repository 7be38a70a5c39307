// The plug-ins' native messages: a table of messages, well-formed and malformed, none of
// which crashes, and only a readable profile message changes the saved profile.
#include "AnalyticsTestSupport.h"

#include "accounts/Social_Module.h"
#include "engine/base/Log.h"

using namespace accounts_test;

namespace {

// Fixture with the server client and the module on one object and the receiver on another, wired
// by hand. The three callbacks write into the members below, so a test reads a message's effects
// there. Connect() runs in the constructor because an unconnected client sends and logs nothing,
// and the table looks for the SendVkId line.
class SocialReceiver : public ::testing::Test, public AnalyticsWorld {
  protected:
    SocialReceiver() {
        auto& object = engine().createObject("Social");
        server = &object.addComponent<Social_ServerAPI>();
        module = &object.addComponent<Social_Module>();
        module->serverApi = server;
        auto& native = engine().createObject("Receiver");
        receiver = &native.addComponent<Social_Receiver>();
        module->receiver = receiver;
        receiver->shareCallback.add([this] { ++shares; });
        receiver->groupInfoCallback.add([this](bool member) { groupAnswers.push_back(member); });
        receiver->getDataCallback.add([this](const AuthInfo& info) { returned.push_back(info.first_name); });
        server->Connect();
    }
    ~SocialReceiver() override {
        Social_Module::ResetForTests();
        Social_ServerAPI::ResetForTests();
    }

    // Initialises the module again with a known record, so no table row sees what an earlier one
    // left. The recorders are cleared last, after Init, so that only the message under test
    // counts. The callbacks stay registered from the constructor; adding them again here would
    // count one share twice.
    void freshProfile() {
        Social_Data data;
        data.firstEntryMade = true;
        data.userData.firstName = "Old";
        data.userData.lastName = "Name";
        data.userData.photo = "old.png";
        data.userData.socialId = 99;
        module->Init(data, Social_JsonServerData{}, [] {});
        shares = 0;
        groupAnswers.clear();
        returned.clear();
    }

    Social_ServerAPI* server = nullptr;
    Social_Module* module = nullptr;
    Social_Receiver* receiver = nullptr;
    int shares = 0;
    std::vector<bool> groupAnswers;
    std::vector<std::string> returned;
};

} // namespace

TEST_F(SocialReceiver, TheObjectIsNamedForTheNativeSide) {
    EXPECT_EQ(receiver->object().name(), "VKPluginReceiver");
    freshProfile();
    // Deliver is static and is handed no receiver, so a count of one shows that the text still
    // reached this one.
    EXPECT_TRUE(Social_Receiver::Deliver(engine(), "shareCallback|true"));
    EXPECT_EQ(shares, 1);
}

TEST_F(SocialReceiver, MessagesTable) {
    const std::string profile =
        R"({"response":[{"first_name":"Ива","id":42,"last_name":"Но","photo_100":"http://x/p.png"}]})";
    // What one message may change. An empty list means the callback did not run, which differs
    // from {false}, where it ran and answered no: a response of 2 gives {false}, while the string
    // "1" gives nothing.
    struct Case {
        std::string message;
        bool profileTaken;
        int shares;
        std::vector<bool> group;
        std::vector<std::string> returned;
    };
    // The rows also fix the format: the kind is case-sensitive, a second separator spoils a good
    // profile, and a share counts whether its body says true or false. The last row passes its
    // length, 9 characters of "authInfo|" plus 3 raw bytes making 12, since a plain literal would
    // end at the zero byte.
    const std::vector<Case> cases = {
        {"authInfo|" + profile, true, 0, {}, {}},
        {R"(authInfo|{"response":[]})", false, 0, {}, {}},
        {"authInfo", false, 0, {}, {}},
        {"authInfo|", false, 0, {}, {}},
        {"authInfo|{not json", false, 0, {}, {}},
        {"authInfo|[1,2]", false, 0, {}, {}},
        {R"(authInfo|{"response":{"id":1}})", false, 0, {}, {}},
        {R"(authInfo|{"response":[{"id":"forty-two"}]})", false, 0, {}, {}},
        {R"(authInfo|{"response":[{"id":99999999999}]})", false, 0, {}, {}},
        {"authInfo|" + profile + "|more", false, 0, {}, {}},
        {"AUTHINFO|" + profile, false, 0, {}, {}},
        {"returnData|" + profile, false, 0, {}, {"Ива"}},
        {R"(returnData|{"response":[]})", false, 0, {}, {}},
        {R"(groupInfo|{"response":1})", false, 0, {true}, {}},
        {R"(groupInfo|{"response":0})", false, 0, {false}, {}},
        {R"(groupInfo|{"response":2})", false, 0, {false}, {}},
        {R"(groupInfo|{"response":"1"})", false, 0, {}, {}},
        {"groupInfo|nope", false, 0, {}, {}},
        {"shareCallback|true", false, 1, {}, {}},
        {"shareCallback|false", false, 1, {}, {}},
        {"shareCallback", false, 0, {}, {}},
        {"somethingElse|{}", false, 0, {}, {}},
        {"|{}", false, 0, {}, {}},
        {"", false, 0, {}, {}},
        {std::string("authInfo|\0\xff\xfe", 12), false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        freshProfile();
        // Opened after freshProfile, so lines logged by Init cannot satisfy or spoil the checks
        // below.
        engine::log::Capture capture;
        receiver->ReciveData(c.message);
        const Social_UserData& user = module->Data->userData;
        // The readable profile carries id 42, so 99 here proves that the id was ignored even when
        // the names were taken.
        EXPECT_EQ(user.socialId, 99); // never from a message
        if (c.profileTaken) {
            EXPECT_EQ(user.firstName, "Ива");
            EXPECT_EQ(user.lastName, "Но");
            EXPECT_EQ(user.photo, "http://x/p.png");
            EXPECT_TRUE(user.authorized);
            EXPECT_TRUE(capture.contains("SendVkId"));
        } else {
            EXPECT_EQ(user.firstName, "Old");
            EXPECT_EQ(user.lastName, "Name");
            EXPECT_EQ(user.photo, "old.png");
            EXPECT_FALSE(user.authorized);
            EXPECT_FALSE(capture.contains("SendVkId"));
        }
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(groupAnswers, c.group);
        EXPECT_EQ(returned, c.returned);
        // The body (a social id, a photo address) is not written to the log.
        EXPECT_FALSE(capture.contains("http://x/p.png"));
    }
}
