// Social sign-in against the backend stand-in's social network: a sign-in that succeeds
// fills and saves the profile, one that is refused or never answered ends as failed within
// the time-out, membership yes and no, the photo downloaded and bounded, and a whole run
// whose log carries no token, secret or social id.
#include "AnalyticsTestSupport.h"

#include "accounts/DesktopVkPlugin.h"
#include "accounts/ImageDownloader.h"
#include "accounts/SocialManager.h"
#include "accounts/SocialWiring.h"
#include "accounts/Social_Module.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "foundation/LocalizController.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/RewardRoutes.h"

using namespace accounts_test;
using backend::SocialStandIn;

namespace {

constexpr int64_t kSocialId = 512345678;
// Placed in the saved record by start() and later searched for in the log, so it must be
// distinctive enough not to turn up there by chance.
constexpr const char* kSecret = "srv-issued-secret-7f3a";

class SocialSignIn : public ::testing::Test, public AnalyticsWorld {
  protected:
    SocialSignIn() : server(backend::Options{}) {
        // Has to come before the wiring below, which builds the social address from the server's
        // base address.
        EXPECT_TRUE(server.start().ok());
        // The language chooses the network: Russian leads to the one that performs a sign-in here,
        // English to the one that does not.
        LocalizController::CurrentLanguage = LocalizController::Language::Russian;
        auto& object = engine().createObject("Social");
        api = &object.addComponent<Social_API>();
        plugin = &object.addComponent<DesktopVkPlugin>();
        serverApi = &object.addComponent<Social_ServerAPI>();
        object.addComponent<ImageDownloader>();
        module = &object.addComponent<Social_Module>();
        module->serverApi = serverApi;
        module->receiver = &engine().createObject("Receiver").addComponent<Social_Receiver>();
        module->uiController.UpdateProfile = [this] { ++profileRefreshes; };
        engine().createObject("Social manager").addComponent<Quillon::Server::SocialManager>();

        // The group id and the time-out set here return in the tests, as the body "groupId=4242"
        // and as the limit of 21 game seconds, which is the 20 of the time-out and one to spare.
        // WireSocialModule must return an empty result, or the fixture reports a failure.
        SocialWiring wiring;
        wiring.http = &http;
        wiring.socialUrl = server.baseUrl() + "social/";
        wiring.network.vkGroupId = 4242;
        wiring.network.authTimeoutSeconds = 20;
        EXPECT_TRUE(WireSocialModule(*module, wiring).empty());

        SaveSystemLinks links;
        // The link looks the data up at each call, so a save sees the module's current record, and
        // null as long as Init has not filled it.
        links.socialModuleData = [this]() -> const Social_Data* { return module->Data ? &*module->Data : nullptr; };
        save.Configure(settings, links);
        save.Init();
    }
    // The client is closed before the server it talks to. The language and the downloader's http
    // pointer are static and would outlive the fixture, so they are put back here; the pointer
    // would otherwise refer to a client that no longer exists.
    ~SocialSignIn() override {
        closeHttp();
        server.stop();
        LocalizController::CurrentLanguage = LocalizController::Language::English;
        ImageDownloader::http = nullptr;
        ImageDownloader::ResetForTests();
        Quillon::Server::SocialManager::ResetForTests();
        Social_Module::ResetForTests();
        Social_ServerAPI::ResetForTests();
    }

    // The module's start-up step with the module on (Android) and the given saved record.
    void start(Social_Data data = {}) {
        // These fields are overwritten even when the caller passes a record of its own. Id 31
        // makes the player a registered one, unlike -1.
        data.firstEntryMade = true;
        data.userData.id = 31;
        data.userData.token = kSecret;
        Social_JsonServerData catalogue;
        catalogue.androidEnabled = true;
        module->Init(data, catalogue, [] {});
    }

    // Signs in and steps frames until an answer comes or `seconds` of game time pass.
    struct Answer {
        // Counters and not flags, so an answer that arrives twice, or a success followed by a
        // failure, is visible.
        int profiles = 0, failures = 0;
        Social_TempSocialApiData profile;
    };
    // The answer is held by shared pointers because the callbacks may outlive this call when the
    // limit passes first. The caller receives a copy, which a later callback cannot change.
    Answer signIn(double seconds = 60) {
        auto answer = std::make_shared<Answer>();
        api->Auth(
            [answer](const Social_TempSocialApiData& p) {
                ++answer->profiles;
                answer->profile = p;
            },
            [answer] { ++answer->failures; });
        // The limit is measured on the game clock; the ten seconds given to pump are a separate
        // std::chrono duration.
        const double until = clock().now() + seconds;
        pump([&] { return answer->profiles + answer->failures > 0 || clock().now() >= until; },
             std::chrono::seconds(10));
        return *answer;
    }

    // Reads the stored text itself, so a test can tell a profile that was saved from one that
    // changed only in memory.
    std::string savedText() { return settings.getString(SaveLoadSystem::PrefsName); }

    backend::Server server;
    Social_API* api = nullptr;
    DesktopVkPlugin* plugin = nullptr;
    Social_ServerAPI* serverApi = nullptr;
    Social_Module* module = nullptr;
    int profileRefreshes = 0;
};

} // namespace

TEST_F(SocialSignIn, ASuccessfulSignInFillsAndSavesTheProfile) {
    start();
    const Answer answer = signIn();
    ASSERT_EQ(answer.profiles, 1);
    EXPECT_EQ(answer.failures, 0);
    EXPECT_EQ(answer.profile.id, kSocialId);
    EXPECT_EQ(answer.profile.firstName, "Анна");
    const Social_UserData& user = module->Data->userData;
    EXPECT_TRUE(user.authorized);
    EXPECT_EQ(user.socialId, kSocialId);
    EXPECT_EQ(user.firstName, "Анна");
    EXPECT_EQ(user.lastName, "Соколова");
    // The address is built from the base address at run time, as it differs from server to server.
    EXPECT_EQ(user.photo, server.baseUrl() + "social/photo/512345678.png");
    EXPECT_EQ(profileRefreshes, 1);
    EXPECT_NE(savedText().find("\"authorized\":true"), std::string::npos);
    EXPECT_NE(savedText().find("Соколова"), std::string::npos);

    // Signed in already: the saved profile at once, no request.
    server.clearRequests();
    // Checked with no frame stepped after Auth, so the callback has to run inside the call. The
    // request list was cleared first, or the requests of the real sign-in would be counted.
    bool answered = false;
    api->Auth([&](const Social_TempSocialApiData& p) { answered = p.id == kSocialId; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.countRequests("/social/"), 0u);
}

TEST_F(SocialSignIn, ARefusedOrUnansweredSignInEndsAsFailedWithinTheTimeOut) {
    struct Case {
        const char* name;
        SocialStandIn::SignIn mode;
        bool russian;
        double within; // game seconds
    };
    // A refusal has to be reported at once, within one game second. The silent server and the
    // other network may both use up the time-out of 20, so they get 21.
    const Case cases[] = {
        {"refused", SocialStandIn::SignIn::Fail, true, 1},
        {"never answered", SocialStandIn::SignIn::Never, true, 21},
        {"the other network, which performs no sign-in", SocialStandIn::SignIn::Succeed, false, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocialStandIn standIn;
        standIn.signIn = c.mode;
        server.setSocial(standIn);
        LocalizController::CurrentLanguage =
            c.russian ? LocalizController::Language::Russian : LocalizController::Language::English;
        // Loads an empty profile again, so each case starts signed out whatever the one before it
        // left.
        start();
        const double began = clock().now();
        // Waits up to 40 game seconds, well beyond the largest limit, so a late failure is still
        // caught and fails on its time and not as a missing answer.
        const Answer answer = signIn(40);
        EXPECT_EQ(answer.failures, 1);
        EXPECT_EQ(answer.profiles, 0);
        EXPECT_LE(clock().now() - began, c.within);
        const Social_UserData& user = module->Data->userData;
        EXPECT_FALSE(user.authorized);
        EXPECT_EQ(user.socialId, 0);
        EXPECT_EQ(user.firstName, "");
        // The counter is not reset between the cases, so zero here means no refresh in any case so
        // far.
        EXPECT_EQ(profileRefreshes, 0);
        // Nothing more arrives later.
        clock().advance(30);
        EXPECT_FALSE(module->Data->userData.authorized);
    }
}

TEST_F(SocialSignIn, MembershipYesAndNo) {
    for (bool member : {true, false}) {
        SCOPED_TRACE(member);
        SocialStandIn standIn;
        standIn.member = member;
        server.setSocial(standIn);
        // Without a new start the second round would be signed in already, and Auth would answer
        // from the saved profile.
        start();
        ASSERT_EQ(signIn().profiles, 1);
        std::vector<bool> answers;
        api->CheckGroup([&](bool inGroup) { answers.push_back(inGroup); });
        pump([&] { return !answers.empty(); });
        EXPECT_EQ(answers, std::vector<bool>{member});
        // The list grows over both rounds, so the membership question is looked for at its end.
        const auto requests = server.requests();
        EXPECT_EQ(requests.back().path, "/social/method/execute.inGroup");
        EXPECT_EQ(requests.back().body, "groupId=4242");
    }
    // Once the group bonus was credited the question is not asked and nothing answers.
    module->Data->userData.groupBonusAdded = true;
    server.clearRequests();
    bool called = false;
    // The callback is neither run with "no" nor kept for later: ten game seconds pass and it still
    // has not been called.
    api->CheckGroup([&](bool) { called = true; });
    clock().step(10);
    EXPECT_FALSE(called);
    EXPECT_EQ(server.countRequests("/social/"), 0u);
}

TEST_F(SocialSignIn, TheNameIsShortenedAndThePhotoDownloadedWithinItsBounds) {
    SocialStandIn standIn;
    standIn.firstName = "Александра";
    standIn.lastName = "Константинопольская";
    server.setSocial(standIn);
    start();
    ASSERT_EQ(signIn().profiles, 1);
    const Social_UserData& user = module->Data->userData;
    EXPECT_EQ(user.lastName, "Константинопольская"); // the saved names are kept whole

    auto record = std::make_shared<Quillon::Server::SocialData>();
    record->FirstName = user.firstName;
    record->LastName = user.lastName;
    record->Photo = user.photo;
    // The shortened form has 20 characters: 10 of the first name, a space, 6 of the last name and
    // three dots. Letters are counted and not bytes, since a Cyrillic letter takes two bytes in
    // UTF-8 and a cut by bytes could split one.
    EXPECT_EQ(record->Name(), "Александра Конста...");
    bool handled = false;
    record->DownloadPhoto([&] { handled = true; });
    pump([&] { return handled; });
    ASSERT_NE(record->PhotoImg, nullptr);
    EXPECT_EQ(record->PhotoImg->width(), 100);

    // The same photo into a UI image; a photo over the caps leaves the image as it was.
    auto& shown = engine().createObject("Photo").addComponent<engine::Image>();
    ImageDownloader::Instanse->Load(&shown, user.photo);
    pump([&] { return shown.sprite() != nullptr; });
    ASSERT_NE(shown.sprite(), nullptr);
    // Kept to compare identity later: after the oversized reply the image must still show this
    // very sprite.
    const auto loaded = shown.sprite();
    // The same address now answers with a picture of 2100 by 2100, so a result reused from the
    // first download would also be noticed.
    server.script("/social/photo/512345678.png",
                  backend::ScriptedReply{200, backend::pngPicture("huge", 2100, 2100), "image/png"});
    engine::log::Capture capture;
    ImageDownloader::Instanse->Load(&shown, user.photo);
    // Cleared first, otherwise the picture of the first download would hide a failed second one.
    // The callback still has to run on failure, or the pump below would wait in vain.
    record->PhotoImg = nullptr;
    handled = false;
    record->DownloadPhoto([&] { handled = true; });
    pump([&] { return handled; });
    // Load reports nothing back, so the remaining work is given time to finish before the image is
    // checked.
    settle();
    EXPECT_EQ(record->PhotoImg, nullptr);
    EXPECT_EQ(shown.sprite(), loaded);
    EXPECT_TRUE(capture.contains("www.texture is null"));
}

TEST_F(SocialSignIn, AWholeSignInRunLogsNoTokenSecretOrSocialId) {
    // Opened before start(), so the lines of the start-up, the connection and the sign-in are all
    // searched at the end.
    engine::log::Capture capture;
    start();
    serverApi->OnConnection();
    ASSERT_EQ(signIn().profiles, 1);
    std::vector<bool> member;
    api->CheckGroup([&](bool m) { member.push_back(m); });
    pump([&] { return !member.empty(); });
    // The native message brings the same social id by a second path, so its handling is searched
    // as well.
    module->receiver->ReciveData(R"(authInfo|{"response":[{"first_name":"Анна","id":512345678,"last_name":"Соколова","photo_100":"http://127.0.0.1/p.png"}]})");
    auto connection = serverApi->SendConnectionData();
    auto vk = serverApi->SendVkId(kSocialId, "http://127.0.0.1/p.png");
    ASSERT_TRUE(connection && vk);
    api->SendReferralCode("CODE-1");
    settle();

    // Two known values and three read from the bodies just built, since the proofs and the token
    // id are not known beforehand.
    std::vector<std::string> secrets = {kSecret,
                                        std::to_string(kSocialId),
                                        (*connection)["open_token"].get<std::string>(),
                                        std::to_string((*connection)["token_id"].get<int>()),
                                        (*vk)["auth_data"]["open_token"].get<std::string>()};
    // The header has the form "scheme token", so the part after the first space is taken. With no
    // space, find gives npos, adding 1 wraps to 0, and the whole value is searched for.
    for (const auto& request : server.requests())
        if (auto auth = request.headers.find("Authorization"); auth != request.headers.end())
            secrets.push_back(auth->second.substr(auth->second.find(' ') + 1)); // the access token
    // Five entries were there before the loop, so a sixth proves that an access token was seen.
    // Without this check and the next, the search could pass with nothing to look for or nowhere
    // to look.
    ASSERT_GT(secrets.size(), 5u) << "the stand-in saw the access token";
    ASSERT_FALSE(capture.lines().empty());
    for (const auto& line : capture.lines())
        for (const auto& secret : secrets)
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}
