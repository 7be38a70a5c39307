/*
 * Each test runs a real backend server over a throwaway folder and speaks to it through an HTTP
 * client on the loopback address. SetUp writes the content files, starts the server and points the
 * client at the port it reports, so the order is folder, server, client. The tests check both
 * sides: the replies as a client sees them, and the server's own record of requests and stored
 * saves. TearDown stops the server before its folder is removed.
 */
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// The fixture is built afresh for each test, so request counts, scripted replies and stored saves
// start empty every time.
class BackendServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test runs in parallel processes from
        // sharing a folder.
        root = fs::temp_directory_path() / ("backend-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "json");
        std::ofstream(root / "versions.json") << R"({"items":[{"key":"minversion_android","value":"1.4.2"}]})";
        std::ofstream(root / "json" / "uncensoredAppData.json") << R"({"Books":[]})";
        // This file sits one level above the served root. A request path that climbed out of the
        // root would answer with "outside", the word the 404 test looks for.
        std::ofstream(root.parent_path() / "secret.txt") << "outside";
        backend::Options options;
        options.contentDir = root.string();
        // A pinned time lets the time test compare an exact string.
        options.fixedTime = "2024-12-24T12:00:00";
        server = std::make_unique<backend::Server>(options);
        auto port = server->start();
        // A failed start ends SetUp here, before the port is read, and the test body is then not
        // run.
        ASSERT_TRUE(port) << port.error();
        client = std::make_unique<httplib::Client>("127.0.0.1", *port);
        client->set_connection_timeout(2);
        client->set_read_timeout(2);
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(root);
    }

    fs::path root;
    std::unique_ptr<backend::Server> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(BackendServerTest, ServesContentFilesAndIgnoresCacheBreakers) {
    auto res = client->Get("/versions.json?r=0.25");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("minversion_android"), std::string::npos);

    res = client->Get("/json/uncensoredAppData.json?cr=12345671234567");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, R"({"Books":[]})");

    // The log keeps the query apart from the path, so the file was found without its cache
    // breaker. Of the two requests only the second has "/json/" in its path, hence the count of 1.
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/versions.json");
    EXPECT_EQ(requests[0].query, "r=0.25");
    EXPECT_EQ(server->countRequests("/json/"), 1u);
}

TEST_F(BackendServerTest, MissingFilesAndEscapingPathsAre404) {
    // "%2e%2e" is the percent-encoded form of "..", so the climb is tried both plainly and
    // encoded. The last entry, "/", names a folder and not a file.
    for (const char* path : {"/nothing.json", "/../secret.txt", "/json/../../secret.txt", "/%2e%2e/secret.txt", "/"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
    }
}

TEST_F(BackendServerTest, TimeEndpointAnswersTheConfiguredTime) {
    auto res = client->Get("/TimeApi/");
    ASSERT_TRUE(res);
    EXPECT_EQ(nlohmann::json::parse(res->body)["datetime"], "2024-12-24T12:00:00");
}

TEST_F(BackendServerTest, CloudSaveLoginLoadAndStore) {
    auto login = client->Post("/login", httplib::Params{{"build_type", "release"}});
    ASSERT_TRUE(login);
    // Login hands out both the token and the id. The save URL carries the id, and the
    // Authorization header carries the token exactly as issued.
    auto message = nlohmann::json::parse(login->body)["message"];
    const std::string token = message["Authorization"];
    const int id = message["server_id"];
    const std::string url = "/api/v1/save/" + std::to_string(id);
    httplib::Headers auth{{"Authorization", token}, {"Accept", "application/json"}};

    // On the same URL a POST reads the save and a PUT stores it. With nothing stored yet the reply
    // is still valid JSON, with an empty message.
    auto empty = client->Post(url, auth, R"({"platform_id":1})", "application/json");
    ASSERT_TRUE(empty);
    EXPECT_EQ(nlohmann::json::parse(empty->body), nlohmann::json::parse(R"({"message":{}})"));

    auto stored = client->Put(url, auth, R"({"save":"eJwrSS0uAQAEXQHB"})", "application/json");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(server->storedSave(id), "eJwrSS0uAQAEXQHB");

    auto loaded = client->Post(url, auth, R"({"platform_id":1})", "application/json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(nlohmann::json::parse(loaded->body)["message"]["save"], "eJwrSS0uAQAEXQHB");
}

TEST_F(BackendServerTest, CloudSaveRefusesAWrongTokenOrAnotherId) {
    auto login = client->Post("/login", httplib::Params{{"build_type", "release"}});
    ASSERT_TRUE(login);
    const std::string token = nlohmann::json::parse(login->body)["message"]["Authorization"];
    // A wrong token, an empty one, and the token from the login used on id 2: a token opens its
    // own id only.
    struct Case { std::string token, url; } cases[] = {
        {"wrong", "/api/v1/save/1"}, {"", "/api/v1/save/1"}, {token, "/api/v1/save/2"}};
    for (const auto& c : cases) {
        auto res = client->Put(c.url, {{"Authorization", c.token}}, R"({"save":"x"})", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401) << c.token << " " << c.url;
    }
    EXPECT_FALSE(server->storedSave(1));
}

TEST_F(BackendServerTest, ScriptedRepliesReplaceTheNormalAnswer) {
    // The scripted reply is keyed by path and wins over the file that exists there. After unscript
    // the same path serves the file again.
    server->script("/versions.json", {500, "down", "text/plain", {}});
    auto res = client->Get("/versions.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_EQ(res->body, "down");
    server->unscript("/versions.json");
    res = client->Get("/versions.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}
