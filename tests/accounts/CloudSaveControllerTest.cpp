// The cloud save controller: sign-in and first load at start-up, its statuses, the
// 9999 ms bound on the manual clock, and uploads only after a save text was read.
#include "AccountsTestSupport.h"

#include "accounts/CloudSaveController.h"
#include "accounts/SavePayload.h"
#include "engine/base/Log.h"

#include <optional>
#include <vector>

using namespace accounts_test;

namespace {

class CloudController : public ::testing::Test, public CloudWorld {
  protected:
    CloudController() {
        auto& object = engine().createObject("CloudSave");
        cloud = &object.addComponent<CloudSaveController>();
        cloud->api = manager;
    }
    void start() {
        cloud->Initialize([this](const std::string& text) {
            loaded.push_back(text);
            statusInHandler = cloud->loadingStatus();
            authenticatedInHandler = cloud->Authenticated();
        });
    }
    void storeInBackend(const std::string& saveText) {
        backend.script(
            "/api/v1/save/1",
            {200, nlohmann::json{{"message", {{"save", ApiSave::SavePayload::Encode(saveText)}}}}.dump()});
    }
    // Steps frames until the upload of the last save has left (its payload is encoded on a
    // worker thread, ready a little real time after the save), or has ended.
    void stepUntilTheUploadLeaves(CloudSaveController* controller = nullptr) {
        if (!controller) controller = cloud;
        const size_t before = http.pendingCount();
        for (int frame = 0; frame < 2000; ++frame) {
            clock().step(1);
            if (http.pendingCount() > before || controller->saveStatus() != CloudSaveStatus::inProccesing) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the upload did not leave";
    }
    size_t uploads() const {
        size_t n = 0;
        for (const auto& r : backend.requests())
            n += r.method == "PUT";
        return n;
    }

    CloudSaveController* cloud = nullptr;
    std::vector<std::string> loaded;
    CloudLoadStatus statusInHandler = CloudLoadStatus::none;
    bool authenticatedInHandler = true;
};

} // namespace

TEST_F(CloudController, LoadsTheCloudCopyThenUploadsEachSave) {
    storeInBackend("{\"LevelUp\":4}");
    start();
    EXPECT_TRUE(cloud->IsLoadingProgress());
    settle();
    settle();
    ASSERT_EQ(loaded, std::vector<std::string>{"{\"LevelUp\":4}"});
    EXPECT_EQ(statusInHandler, CloudLoadStatus::finished); // set before the handler runs
    EXPECT_FALSE(authenticatedInHandler);                  // holds only after it returned
    EXPECT_TRUE(cloud->Authenticated());
    EXPECT_FALSE(cloud->IsLoadingProgress());

    backend.unscript("/api/v1/save/1");
    cloud->SaveToCloud("{\"LevelUp\":5}", engine::TimeSpan::fromSeconds(30));
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::inProccesing);
    stepUntilTheUploadLeaves();
    settle();
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::finished);
    ASSERT_TRUE(backend.storedSave(1));
    EXPECT_EQ(ApiSave::SavePayload::Decode(*backend.storedSave(1)), "{\"LevelUp\":5}");
}

TEST_F(CloudController, TheUploadIsEncodedOffTheFrameAndSentOnALaterFrame) {
    start();
    settle();
    settle();
    ASSERT_TRUE(cloud->Authenticated());
    backend.clearRequests();

    // Two saves on one frame: nothing leaves on that frame, and one upload of the latest text.
    cloud->SaveToCloud("{\"LevelUp\":6}", engine::TimeSpan());
    cloud->SaveToCloud("{\"LevelUp\":7}", engine::TimeSpan());
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::inProccesing);
    EXPECT_EQ(http.pendingCount(), 0u);
    stepUntilTheUploadLeaves();
    EXPECT_EQ(http.pendingCount(), 1u);
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::inProccesing);
    settle();
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::finished);
    EXPECT_EQ(uploads(), 1u);
    ASSERT_TRUE(backend.storedSave(1));
    EXPECT_EQ(ApiSave::SavePayload::Decode(*backend.storedSave(1)), "{\"LevelUp\":7}");

    // A save while an upload is in flight goes in its own later upload.
    cloud->SaveToCloud("{\"LevelUp\":8}", engine::TimeSpan());
    stepUntilTheUploadLeaves();
    cloud->SaveToCloud("{\"LevelUp\":9}", engine::TimeSpan());
    settle();
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::finished);
    EXPECT_EQ(uploads(), 3u);
}

TEST_F(CloudController, AFailedUploadEndsAsFailedAndTheNextSaveMirrorsAgain) {
    start();
    settle();
    settle();
    ASSERT_TRUE(cloud->Authenticated());
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
        bool endsAtTheReply; // else at the time-out
    } cases[] = {
        {"answered 500", {500, R"({"error":"down"})"}, true},
        // The reply comes seconds of real time later, long after 30 s of the manual clock.
        {"not answered in time", {200, "{}", "application/json", std::chrono::milliseconds(1500)}, false},
        {"answered 204, which the client cannot read", {204, "", "text/plain"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.script("/api/v1/save/1", c.reply);
        cloud->SaveToCloud("{\"LevelUp\":" + std::to_string(++n) + "}", engine::TimeSpan());
        stepUntilTheUploadLeaves();
        if (c.reply.delay.count() == 0) settle();
        EXPECT_EQ(cloud->saveStatus(),
                  c.endsAtTheReply ? CloudSaveStatus::canceled : CloudSaveStatus::inProccesing);
        clock().step(31, 1.0); // past the upload's time-out
        EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::canceled) << "the upload has ended, as failed";
        backend.unscript("/api/v1/save/1");
        settle(); // a late answer changes nothing

        cloud->SaveToCloud("{\"LevelUp\":100}", engine::TimeSpan());
        stepUntilTheUploadLeaves();
        settle();
        EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::finished) << "the next save is mirrored";
        ASSERT_TRUE(backend.storedSave(1));
        EXPECT_EQ(ApiSave::SavePayload::Decode(*backend.storedSave(1)), "{\"LevelUp\":100}");
    }
}

TEST_F(CloudController, LoadOutcomesAndWhetherUploadsFollow) {
    struct Case {
        const char* name;
        int loginStatus;
        const char* loadReply; // null: the backend's own answer with nothing stored
        CloudLoadStatus status;
        std::vector<std::string> handed;
        bool uploads;
    };
    const Case cases[] = {
        // The service keeps no copy: nothing to overwrite, so the first copy is uploaded.
        {"no save in the reply", 200, nullptr, CloudLoadStatus::canceled, {}, true},
        {"a null save", 200, R"({"message":{"save":null}})", CloudLoadStatus::finished, {""}, true},
        {"an empty save", 200, R"({"message":{"save":""}})", CloudLoadStatus::finished, {""}, true},
        {"a plain-text copy",
         200,
         R"({"message":{"save":"{\"a\":1}"}})",
         CloudLoadStatus::finished,
         {"{\"a\":1}"},
         true},
        {"a failed load", 200, R"(!500)", CloudLoadStatus::canceled, {}, false},
        {"a failed sign-in", 302, nullptr, CloudLoadStatus::canceled, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApiSave::ApiSaveManager::ResetForTests();
        auto& object = engine().createObject(std::string("Cloud ") + c.name);
        auto* m = &object.addComponent<ApiSave::ApiSaveManager>();
        m->http = &http;
        m->publisher = &sdk;
        m->_apiUrl = manager->_apiUrl;
        auto& holder = engine().createObject(std::string("Save ") + c.name);
        auto* controller = &holder.addComponent<CloudSaveController>();
        controller->api = m;
        backend.clearRequests();
        if (c.loginStatus != 200)
            backend.script("/login", {c.loginStatus, ""});
        else
            backend.unscript("/login");
        if (!c.loadReply)
            backend.unscript("/api/v1/save/1");
        else if (std::string(c.loadReply) == "!500")
            backend.script("/api/v1/save/1", {500, "{}"});
        else
            backend.script("/api/v1/save/1", {200, c.loadReply});

        std::vector<std::string> handed;
        controller->Initialize([&](const std::string& text) { handed.push_back(text); });
        settle();
        settle();
        EXPECT_EQ(controller->loadingStatus(), c.status);
        EXPECT_EQ(handed, c.handed);
        EXPECT_FALSE(controller->IsLoadingProgress()); // a waiting start-up goes on at once
        EXPECT_EQ(controller->Authenticated(), c.uploads);

        backend.unscript("/api/v1/save/1");
        controller->SaveToCloud("{}", engine::TimeSpan());
        stepUntilTheUploadLeaves(controller);
        settle();
        EXPECT_EQ(controller->saveStatus(),
                  c.uploads ? CloudSaveStatus::finished : CloudSaveStatus::canceled);
        EXPECT_EQ(uploads(), c.uploads ? 1u : 0u);
    }
}

TEST_F(CloudController, WaitIsBoundedBy9999MsOfTheStopwatch) {
    ScriptedPublisher silent; // the sign-in never answers
    manager->publisher = &silent;
    EXPECT_TRUE(cloud->IsInitializationTimeout()); // no stopwatch yet
    EXPECT_FALSE(cloud->IsLoadingProgress());

    start();
    EXPECT_FALSE(cloud->IsInitializationTimeout());
    EXPECT_TRUE(cloud->IsLoadingProgress());
    clock().passTime(9.9995); // 9999 ms on the stopwatch
    EXPECT_TRUE(cloud->IsLoadingProgress());
    EXPECT_FALSE(cloud->IsInitializationTimeout());
    clock().passTime(0.001); // 10 000 ms
    EXPECT_TRUE(cloud->IsInitializationTimeout());
    EXPECT_FALSE(cloud->IsLoadingProgress());
    EXPECT_EQ(cloud->loadingStatus(), CloudLoadStatus::none);
    EXPECT_FALSE(cloud->Authenticated());
}

TEST_F(CloudController, AReplyAfterTheBoundIsDroppedAndNothingIsUploaded) {
    ScriptedPublisher late;
    manager->publisher = &late;
    storeInBackend("{\"cloud\":true}");
    start();
    clock().advance(12.0);
    late.answer(200, R"({"message":{"Authorization":"t","server_id":1}})");
    settle();
    settle();
    EXPECT_TRUE(manager->CloudInited);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(cloud->loadingStatus(), CloudLoadStatus::canceled);
    cloud->SaveToCloud("{\"local\":true}", engine::TimeSpan());
    settle();
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::canceled);
    EXPECT_EQ(uploads(), 0u);
}

TEST_F(CloudController, SavingWhileSigningInIsCancelledAndARepeatedInitializeSignsInOnce) {
    ScriptedPublisher pendingLogin;
    manager->publisher = &pendingLogin;
    storeInBackend("{\"n\":1}");
    std::vector<std::string> first;
    cloud->Initialize([&](const std::string& text) { first.push_back(text); });
    clock().advance(3.0);

    cloud->SaveToCloud("{}", engine::TimeSpan());
    EXPECT_EQ(cloud->saveStatus(), CloudSaveStatus::canceled);

    engine::log::Capture capture;
    start(); // replaces the handler and restarts the stopwatch
    EXPECT_TRUE(
        capture.contains(engine::log::Level::Warning, "GPG: Ignoring repeated call to Authenticate()."));
    EXPECT_EQ(pendingLogin.posts, 1);
    clock().advance(8.0); // 11 s after the first call, 8 s after the second
    EXPECT_TRUE(cloud->IsLoadingProgress());

    pendingLogin.answer(200, R"({"message":{"Authorization":"t","server_id":1}})");
    settle();
    settle();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(loaded, std::vector<std::string>{"{\"n\":1}"});
    EXPECT_TRUE(cloud->Authenticated());
}

TEST_F(CloudController, SaveTextWithASocialTokenIsNotLogged) {
    const std::string secret = "soc-token-d41d8cd98f";
    storeInBackend("{\"Social_Data\":{\"userData\":{\"token\":\"" + secret + "\"}}}");
    engine::log::Capture capture;
    start();
    settle();
    settle();
    ASSERT_EQ(loaded.size(), 1u);
    cloud->SaveToCloud(loaded.front(), engine::TimeSpan());
    settle();
    for (const auto& line : capture.lines())
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

// The payload is encoded from a copy taken at the save, whatever the caller's text becomes
// while the worker runs; destroying the controller with an encoding under way waits for it.
TEST_F(CloudController, TheUploadIsTheSaveAsItWasAtTheSaveAndShutdownWaitsForTheEncoding) {
    start();
    settle();
    settle();
    ASSERT_TRUE(cloud->Authenticated());
    std::string save = "{\"Notes\":\"";
    for (uint64_t i = 0; save.size() < 3'000'000; ++i) // wide enough that i * 7919 never overflows
        save += std::to_string(i * 7919 % 100003) + ",";
    save += "\"}";
    const std::string asSaved = save;
    cloud->SaveToCloud(save, engine::TimeSpan());
    save.replace(10, 5, "XXXXX"); // the game's save goes on changing
    stepUntilTheUploadLeaves();
    settle();
    ASSERT_TRUE(backend.storedSave(1));
    EXPECT_TRUE(ApiSave::SavePayload::Decode(*backend.storedSave(1)) == asSaved);

    cloud->SaveToCloud(asSaved + " ", engine::TimeSpan());
    engine().destroy(cloud->object()); // while the worker encodes
    clock().step(2);
    EXPECT_EQ(engine().findComponent<CloudSaveController>(), nullptr);
}

// What a manual-clock caller waits on: every text queued or being encoded counts until its
// body is made, a newer text replacing a waiting one counts once, and an encoder destroyed
// with texts left counts none of them.
TEST(PayloadEncoderInFlight, CountsTheTextsLeftToEncodeInTheProcess) {
    ASSERT_EQ(PayloadEncoder::InFlight(), 0);
    {
        PayloadEncoder encoder;
        encoder.Encode(std::string(2'000'000, 'a'));
        const uint64_t last = encoder.Encode("{}");
        encoder.Encode(std::string(1'000, 'b')); // replaces "{}" if it still waits
        // The worker may have finished all three before this reads the count (a busy
        // machine can hold this thread that long); then the newest body is already made.
        const int left = PayloadEncoder::InFlight();
        const bool newestMade = encoder.Take(last + 1).has_value();
        EXPECT_LE(left, 2);
        if (!newestMade) {
            EXPECT_GE(left, 1);
            EXPECT_TRUE(encoder.Wait(last + 1));
        }
        EXPECT_EQ(PayloadEncoder::InFlight(), 0);
        encoder.Encode(std::string(2'000'000, 'c'));
        encoder.Encode("{}");
    }
    EXPECT_EQ(PayloadEncoder::InFlight(), 0);
}
