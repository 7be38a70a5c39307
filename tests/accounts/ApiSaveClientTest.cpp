// The cloud-save REST client against the loopback backend: sign-in, load and store
// requests, reply handling and the sign-in token's secrecy.
#include "AccountsTestSupport.h"

#include "engine/base/Log.h"

#include <optional>

using namespace accounts_test;
using ApiSave::Reply;

namespace {

// Runs sign-in, load and store against a loopback backend, which either keeps saves itself or
// plays back a reply scripted for a path. The fixture helpers start a request, let it settle and
// return what the handlers received, so an Outcome with both slots empty means neither handler
// ran. Sign-in comes first in most tests, because it yields the server id that ends the save path
// and the token sent in the Authorization header. The tests then compare the handler results, the
// manager's state and the requests the backend saw.
struct Outcome {
    std::optional<Reply> result, error;
    bool done() const { return result || error; }
};

class ApiSaveClient : public ::testing::Test, public CloudWorld {
  protected:
    // Signs in; the status the handler received, or none when it was never called.
    std::optional<bool> login() {
        std::optional<bool> status;
        // The handler writes to a local by reference, so settle() has to let it run before this
        // function returns.
        manager->CloudInit([&](bool ok) { status = ok; });
        settle();
        return status;
    }
    Outcome load() {
        Outcome out;
        manager->LoadSave([&](const Reply& r) { out.result = r; }, [&](const Reply& r) { out.error = r; });
        settle();
        return out;
    }
    Outcome store(const std::string& payload) {
        Outcome out;
        manager->Save(
            {{"save", payload}}, [&](const Reply& r) { out.result = r; },
            [&](const Reply& r) { out.error = r; });
        settle();
        return out;
    }
};

} // namespace

TEST_F(ApiSaveClient, SignsInThenLoadsAndStoresUnderTheServerId) {
    // Starts as true so that a false afterwards can only have been written by the handler.
    bool cloudInitedSeenByHandler = true;
    std::optional<bool> status;
    manager->CloudInit([&](bool ok) {
        status = ok;
        cloudInitedSeenByHandler = manager->CloudInited;
    });
    settle();
    ASSERT_EQ(status, true);
    EXPECT_FALSE(cloudInitedSeenByHandler); // the handler runs before the flag is set
    EXPECT_TRUE(manager->CloudInited);
    EXPECT_EQ(manager->ServerId, 1);
    EXPECT_TRUE(manager->Authorized());

    auto login = backend.requests().front();
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.path, "/login");
    EXPECT_EQ(login.body, "build_type=release");

    Outcome first = load();
    ASSERT_TRUE(first.error); // nothing stored yet
    EXPECT_EQ((*first.error)["errorText"], "Server save data NULL");

    ASSERT_TRUE(store("payload-1").result);
    EXPECT_EQ(backend.storedSave(1), "payload-1");
    Outcome second = load();
    ASSERT_TRUE(second.result);
    EXPECT_EQ((*second.result)["saveText"], "payload-1");

    auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 4u);
    // Request 0 is the login, which has a form-style body; the load, the store and the second load
    // follow and share one path and the same headers.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(requests[i].path, "/api/v1/save/1");
        EXPECT_EQ(requests[i].headers["Content-Type"], "application/json");
        EXPECT_EQ(requests[i].headers["Accept"], "application/json");
        EXPECT_FALSE(requests[i].headers["Authorization"].empty());
    }
    // Load and store use the same path, so the method tells them apart: POST with the platform id
    // reads, PUT with the save text writes.
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(Reply::parse(requests[1].body), Reply({{"platform_id", 1}}));
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(Reply::parse(requests[2].body), Reply({{"save", "payload-1"}}));
}

TEST_F(ApiSaveClient, ServerIdIsWrittenInDecimalAfterThePath) {
    backend.script("/login", {200, R"({"message":{"Authorization":"tok","server_id":40217}})"});
    // The script is tied to the path and not to the method, so this one reply answers both the
    // load and the store below.
    backend.script("/api/v1/save/40217", {200, R"({"message":{"save":"s"}})"});
    ASSERT_EQ(login(), true);
    EXPECT_EQ(manager->ServerId, 40217);
    ASSERT_TRUE(load().result);
    ASSERT_TRUE(store("x").result);
    auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].path, "/api/v1/save/40217");
    EXPECT_EQ(requests[2].path, "/api/v1/save/40217");
    EXPECT_EQ(requests[1].headers["Authorization"], "tok");
}

TEST_F(ApiSaveClient, LoadRepliesReachTheRightHandler) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        std::optional<std::string> saveText;  // result handler with this text
        std::optional<std::string> errorText; // error handler with this "errorText"
    };
    // What matters is how far the reply can be read. A null save is still a save, with empty text,
    // while a message without a "save" key gives the error text. With no "message" at the top
    // level, neither handler runs. A 500 passes its body on unchanged as the error text.
    const Case cases[] = {
        {"a save", 200, R"({"message":{"save":"abc"}})", "abc", std::nullopt},
        {"a null save", 200, R"({"message":{"save":null}})", "", std::nullopt},
        {"no save", 200, R"({"message":{}})", std::nullopt, "Server save data NULL"},
        {"message not an object", 200, R"({"message":"x"})", std::nullopt, "Server save data NULL"},
        {"no message", 200, R"({"other":1})", std::nullopt, std::nullopt},
        {"not an object", 200, R"(["message"])", std::nullopt, std::nullopt},
        {"not JSON", 200, "<html>", std::nullopt, std::nullopt},
        {"server error", 500, R"({"error":"down"})", std::nullopt, R"({"error":"down"})"},
    };
    // One sign-in serves the whole table; the unscripted backend hands out id 1, which is the id
    // in the scripted path.
    ASSERT_EQ(login(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.script("/api/v1/save/1", {c.status, c.body});
        Outcome out = load();
        // Comparing presence on both handlers also catches the wrong one being called, and covers
        // the cases where both must stay silent.
        EXPECT_EQ(out.result.has_value(), c.saveText.has_value());
        if (c.saveText && out.result) {
            EXPECT_EQ((*out.result)["saveText"], *c.saveText);
        }
        EXPECT_EQ(out.error.has_value(), c.errorText.has_value());
        if (c.errorText && out.error) {
            EXPECT_EQ((*out.error)["errorText"], *c.errorText);
        }
        // An HTTP failure also fills "error" with some text, which the 200 replies lacking a save
        // are not checked for.
        if (c.status >= 400 && out.error) {
            EXPECT_FALSE((*out.error)["error"].get<std::string>().empty());
        }
    }
}

TEST_F(ApiSaveClient, LoginFailuresSignInWithFalseOrNotAtAll) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        std::optional<bool> status_; // none: the handler is never called
    };
    // The status is judged before the body: the 500 reply carries a complete login and still
    // fails, and even 204 counts as a failure. With status 200, unparsable JSON or an id of the
    // wrong type reports false, whereas a missing field leaves the handler uncalled.
    const Case cases[] = {
        {"redirect", 302, "", false},
        {"no content", 204, "", false},
        {"server error", 500, R"({"message":{"Authorization":"t","server_id":1}})", false},
        {"not JSON", 200, "welcome", false},
        {"server id not a number", 200, R"({"message":{"Authorization":"t","server_id":"one"}})", false},
        {"no server id", 200, R"({"message":{"Authorization":"t"}})", std::nullopt},
        {"no token", 200, R"({"message":{"server_id":3}})", std::nullopt},
        {"no message", 200, R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.script("/login", {c.status, c.body, c.body[0] ? "application/json" : "text/plain"});
        manager->CloudInited = true; // shows that a failure writes it back
        std::optional<bool> status = login();
        EXPECT_EQ(status, c.status_);
        if (c.status_) {
            EXPECT_FALSE(manager->CloudInited);
        }
        // Holds for the partial replies too: an id of 3 without a token is not kept, nor is a
        // token without an id.
        EXPECT_EQ(manager->ServerId, 0);
        EXPECT_FALSE(manager->Authorized());
    }
}

TEST_F(ApiSaveClient, UnreachableServiceAndUnsendableLoginFail) {
    manager->_apiUrl = "http://127.0.0.1:1"; // nothing listens there
    EXPECT_EQ(login(), false);

    // Here the publisher refuses to send at all, a different failure from the refused connection
    // above, yet the handler gets false in both.
    ScriptedPublisher refusing;
    refusing.canSend = false;
    manager->publisher = &refusing;
    EXPECT_EQ(login(), false);

    // Without a sign-in and with the refusing publisher still in place, a load ends in the error
    // handler with a non-empty text.
    Outcome out = load();
    ASSERT_TRUE(out.error);
    EXPECT_FALSE((*out.error)["error"].get<std::string>().empty());
}

TEST_F(ApiSaveClient, SignInTokenNeverReachesTheLog) {
    const std::string token = "tok-3f9a-secret-77";
    // The token is spliced between two raw strings: the first ends with the opening quote of its
    // value and the second begins with the closing one.
    backend.script("/login", {200, R"({"message":{"Authorization":")" + token + R"(","server_id":1}})"});
    // Failing the save path sends load and store through their error handling, so whatever is
    // logged there is searched for the token as well.
    backend.script("/api/v1/save/1", {500, R"({"error":"down"})"});
    engine::log::Capture capture;
    ASSERT_EQ(login(), true);
    load();
    store("p");
    backend.unscript("/api/v1/save/1");
    // Shows that the token really was in use on the last request; otherwise its absence from the
    // log would mean nothing.
    EXPECT_EQ(backend.requests().back().headers["Authorization"], token);
    // Shows that the capture was recording during sign-in, so the search below does not pass on an
    // empty log.
    EXPECT_TRUE(capture.contains("SuccessAction Login"));
    for (const auto& line : capture.lines())
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}
