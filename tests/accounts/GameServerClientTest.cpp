// The older game server's client: the save report's request and its answers, the calls
// that send nothing, and the player record's display name.
#include "AnalyticsTestSupport.h"

#include "accounts/ServerManager.h"
#include "accounts/SocialManager.h"
#include "engine/base/Log.h"
#include "foundation/Localiz.h"
#include "tools/backend/BackendServer.h"

#include <httplib.h>

using namespace accounts_test;
using Quillon::Server::ServerManager;

namespace {

// Runs the client's calls against a local backend listening on a real port, then checks what was
// sent, logged and shown. The fixture wires the component to the settings, the transport, a
// connectivity switch and a message sink. A test scripts a reply or changes `online`, makes a
// call, settles, and then reads the backend's requests, the log capture and `shown`. The
// display-name test at the end needs none of this and works on a plain record.
class GameServerClient : public ::testing::Test, public AnalyticsWorld {
  protected:
    GameServerClient() : backendServer(backend::Options{}) {
        auto port = backendServer.start();
        EXPECT_TRUE(port.ok());
        server = &engine().createObject("Game server").addComponent<ServerManager>();
        server->settings = &settings;
        server->http = &http;
        server->isConnection = [this] { return online; };
        server->protocol = "http";
        // The port is known only once the backend has started, so the host is put together here.
        server->host = "127.0.0.1:" + std::to_string(*port);
        server->showInfo = [this](const std::string& message) { shown.push_back(message); };
    }
    ~GameServerClient() override {
        // HTTP closes while the backend still runs. The reset comes last, as a manager left in the
        // static instance would make the next test's manager give way to it.
        closeHttp();
        backendServer.stop();
        ServerManager::ResetForTests();
    }

    backend::Server backendServer;
    ServerManager* server = nullptr;
    bool online = true;
    std::vector<std::string> shown;
};

} // namespace

TEST_F(GameServerClient, TheSaveReportPostsItsDataField) {
    engine::log::Capture capture;
    // The save text holds quotes, a space and an ampersand, so a missing escape would break the
    // form or change the text compared below.
    server->SetSave("", R"({"a":"b c&d"})", "my message", "1.5.0");
    settle();
    EXPECT_TRUE(capture.contains("Data upload success!"));
    EXPECT_EQ(shown, std::vector<std::string>{Localiz::G("Report_Sent_Description")});
    const auto requests = backendServer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    httplib::Params form;
    // Reading the body as a form undoes one layer of escaping. The save inside `content` has a
    // second layer of its own, still present in the comparison below.
    httplib::detail::parse_query_text(requests[0].body, form);
    ASSERT_EQ(form.count("data"), 1u);
    const auto data = nlohmann::ordered_json::parse(form.find("data")->second);
    std::vector<std::string> keys;
    // ordered_json keeps the fields in the order they were sent, where plain json would sort them,
    // so order is checked as well as names.
    for (auto it = data.begin(); it != data.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"method", "user_id", "platform", "content"}));
    EXPECT_EQ(data["method"], "save");
    EXPECT_EQ(data["user_id"], settings.getString("userID")); // made for the empty id
    EXPECT_EQ(data["platform"], "android");
    ASSERT_TRUE(data["content"].is_string());
    EXPECT_EQ(nlohmann::ordered_json::parse(data["content"].get<std::string>()),
              nlohmann::ordered_json::parse(
                  R"({"save":"%7B%22a%22%3A%22b+c%26d%22%7D","message":"my message","ver":"1.5.0","language":"English"})"));
}

TEST_F(GameServerClient, AnswersOfTheSaveReport) {
    struct Case {
        int status;
        std::string body;
        const char* logged; // "" none of the three
        bool acknowledged;
    };
    const Case cases[] = {
        {200, "result=success&n=1", "Data upload success!", true},
        {200, "block", "User banned!", true},
        {200, "result=failed", "", true},
        {200, "&&=&result", "", true},
        {500, "oops", "Error on the game server! (method: save) - ", true},
        {200, "", "Incorrect data for sending to the game server!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        shown.clear();
        backendServer.script("/api/index.php", {c.status, c.body, "text/plain"});
        // A new capture for each case, so the success line of the first cannot count for a later
        // one.
        engine::log::Capture capture;
        server->SetSave("u1", "{}", "m", "1");
        settle();
        if (*c.logged) EXPECT_TRUE(capture.contains(c.logged));
        EXPECT_EQ(capture.contains("Data upload success!"), std::string(c.logged) == "Data upload success!");
        EXPECT_EQ(shown.size(), c.acknowledged ? 1u : 0u);
    }
    // Offline: nothing is sent.
    online = false;
    // The requests of the cases above are still recorded and would fail the empty check.
    backendServer.clearRequests();
    server->SetSave("u1", "{}", "m", "1");
    settle();
    EXPECT_TRUE(backendServer.requests().empty());
}

TEST_F(GameServerClient, TheLeaderboardNeverAnswersAndSendsNothing) {
    // Lets the start routine begin first, so that the count taken next is a steady base and a
    // routine left behind by the call would show.
    clock().step(2);
    const size_t waiting = server->routineCount(); // the start routine
    bool called = false;
    server->GetLeaderboard(true, false, [&](const auto&) { called = true; });
    settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(backendServer.requests().empty());
    EXPECT_EQ(server->routineCount(), waiting);
    EXPECT_EQ(server->SM(), nullptr);
}

TEST(PlayerRecord, DisplayNameIsShortenedPastTwentyCharacters) {
    struct Case {
        const char* first;
        const char* last;
        const char* nick;
        const char* name;
    };
    // Past 20 characters a name keeps its first 17 and gains three dots: the 21-character nickname
    // is cut after "a_nickname_of_21_", the 20-character one stays whole. The Cyrillic row shows
    // that characters are counted, not bytes. The nickname stands in only when both names are
    // empty, so "Ann" alone keeps the joining space.
    const Case cases[] = {
        {"Ann", "Lee", "nick", "Ann Lee"},
        {"", "", "a_nickname_of_21_char", "a_nickname_of_21_..."},
        {"", "", "exactly_twenty_chars", "exactly_twenty_chars"},
        {"Ann", "", "nick", "Ann "},
        {"Александра", "Константинопольская", "", "Александра Конста..."},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        Quillon::Server::SocialData record;
        record.FirstName = c.first;
        record.LastName = c.last;
        record.NickName = c.nick;
        EXPECT_EQ(record.Name(), c.name);
    }
}
