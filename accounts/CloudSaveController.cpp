/*
 * Drives one sign-in and load at start-up, then one upload at a time for the saves that follow.
 * Initialize starts the clock and calls Authenticate, whose success leads to LoadFromCloud and
 * then OnLoaded, which settles loadingStatus_ and decides whether uploads are allowed. SaveToCloud
 * hands the text to the encoder and a routine waits for the payload, then Upload sends it and
 * EndUpload records the result. Replies can arrive late, so handlers hold a Ref to the controller
 * and uploads carry a number.
 */
#include "accounts/CloudSaveController.h"

#include "accounts/SavePayload.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/GlobalTime.h"
#include "foundation/OwnDebug.h"

// An explicitly set client wins over the shared instance. The lookup is repeated at each use, so a
// manager that appears or goes away later is noticed.
ApiSave::ApiSaveManager* CloudSaveController::manager() const {
    return api ? api : ApiSave::ApiSaveManager::Instance;
}

int64_t CloudSaveController::nowMs() const {
    engine::Engine* e = engine::Engine::current();
    return e ? e->stopwatchMs() : 0;
}

void CloudSaveController::Initialize(std::function<void(const std::string&)> handler) {
    OwnDebug::Log("cloudSaveController Initialize", 0);
    CloudSaveLoadedHandler = std::move(handler);
    DataToSave.clear();
    PlayedTime = engine::TimeSpan();
    swRunning_ = true;
    swStartMs_ = nowMs();
    Authenticate();
}

bool CloudSaveController::Authenticated() const {
    ApiSave::ApiSaveManager* m = manager();
    // Being signed in is not enough: the stored copy must also have been read or reported absent.
    // SaveToCloud relies on this to avoid replacing a copy nobody has seen.
    return m && m->CloudInited && (_firsLoad || cloudEmpty_);
}

bool CloudSaveController::IsInitializationTimeout() const {
    // Before Initialize the clock is not running, which counts as timed out. The bound itself is
    // still in time: 9999 ms elapsed gives false, 10000 ms gives true.
    return !swRunning_ || nowMs() - swStartMs_ > InitializationTimeoutMs;
}

bool CloudSaveController::IsLoadingProgress() const {
    return loadingStatus_ == CloudLoadStatus::none && !IsInitializationTimeout();
}

void CloudSaveController::Authenticate() {
    // A second sign-in while one is pending would replace the manager's stored callback, so it is
    // turned away here.
    if (Authenticated() || mAuthenticating) {
        OwnDebug::LogWarning("GPG: Ignoring repeated call to Authenticate().");
        return;
    }
    if (GlobalTime::IsExist()) timeStartLoading = GlobalTime::CurrentUnixSeconds();
    ApiSave::ApiSaveManager* m = manager();
    if (!m) {
        OwnDebug::LogWarning("GPG: Failed to sign in with Google Play Games.");
        // Moving off none matters even on failure, because IsLoadingProgress would otherwise stay
        // true until the time limit.
        loadingStatus_ = CloudLoadStatus::canceled;
        return;
    }
    mAuthenticating = true;
    engine::Ref<CloudSaveController> self(this);
    m->CloudInit([self](bool success) {
        CloudSaveController* c = self.get();
        if (!c) return;
        c->mAuthenticating = false;
        if (success) {
            OwnDebug::Log("GPG: Login successful!", 0);
            c->LoadFromCloud();
        } else {
            OwnDebug::LogWarning("GPG: Failed to sign in with Google Play Games.");
            c->loadingStatus_ = CloudLoadStatus::canceled;
        }
    });
}

void CloudSaveController::LoadFromCloud() {
    engine::Ref<CloudSaveController> self(this);
    auto handler = [self](const ApiSave::Reply& reply) {
        if (CloudSaveController* c = self.get()) c->OnLoaded(reply);
    };
    // One handler serves both outcomes; OnLoaded tells them apart by whether the reply holds
    // "saveText".
    if (ApiSave::ApiSaveManager* m = manager()) m->LoadSave(handler, handler);
}

void CloudSaveController::OnLoaded(const ApiSave::Reply& reply) {
    // Only the first outcome counts. Once the status has left none, a further reply can neither
    // change it nor hand over a second text.
    if (loadingStatus_ != CloudLoadStatus::none) return;
    if (IsInitializationTimeout()) {
        OwnDebug::LogWarning("Cloud save arrived after the start-up went on; dropped");
        loadingStatus_ = CloudLoadStatus::canceled;
        return;
    }
    auto saveText = reply.find("saveText");
    if (saveText == reply.end() || !saveText->is_string()) {
        loadingStatus_ = CloudLoadStatus::canceled;
        // The service answered that it keeps no copy: the first upload overwrites nothing.
        auto error = reply.find("errorText");
        // Only the exact text opens the way for uploads. A server error page or a missing
        // "errorText" leaves cloudEmpty_ false, so the run uploads nothing.
        cloudEmpty_ =
            error != reply.end() && error->is_string() && error->get<std::string>() == NoCloudSaveText;
        OwnDebug::Log("Cloud data doesn't exist!!!", 0);
        return;
    }
    std::string text = ApiSave::SavePayload::Decode(saveText->get<std::string>());
    loadingStatus_ = CloudLoadStatus::finished;
    // The handler runs before _firsLoad is set, so a save made from inside it still finds
    // Authenticated() false and is cancelled.
    if (CloudSaveLoadedHandler) CloudSaveLoadedHandler(text);
    _firsLoad = true;
    OwnDebug::Log("CloudSaveLoadedHandler", 0);
    // The save holds the social sign-in token, so only its size is logged.
    OwnDebug::Log("Cloud save text: " + std::to_string(text.size()) + " bytes", 0);
}

void CloudSaveController::SaveToCloud(const std::string& saveText, engine::TimeSpan playedTime) {
    DataToSave = saveText;
    PlayedTime = playedTime;
    // Set before the check below, so a refused save ends as cancelled and does not keep the status
    // of an earlier one.
    savingStatus = CloudSaveStatus::inProccesing;
    if (!Authenticated()) {
        savingStatus = CloudSaveStatus::canceled;
        return;
    }
    OwnDebug::Log("GPG: Saving progress to the cloud...", 0);
    // Compressing and encoding a large save takes milliseconds: never on a frame. An upload
    // already waiting for its payload takes the latest text.
    encoding_ = encoder_.Encode(DataToSave);
    // The waiting routine reads encoding_ afresh at each poll, so storing the new number is
    // enough: if payload 1 is awaited when save 2 arrives, the routine goes on to take payload 2.
    if (upload_) return;
    upload_ = startRoutine([this]() -> engine::Routine {
        co_await engine::nextFrame();
        std::optional<std::string> payload;
        co_await engine::waitUntil([this, &payload] {
            payload = encoder_.Take(encoding_);
            return payload.has_value();
        });
        Upload(std::move(*payload));
    });
    if (!upload_) { // the object is inactive, so no frame would step it: send now
        if (std::optional<std::string> body = encoder_.Wait(encoding_)) Upload(std::move(*body));
    }
}

void CloudSaveController::Upload(std::string body) {
    // Frames may have passed since the save was accepted, so the manager is looked up again.
    ApiSave::ApiSaveManager* m = manager();
    if (!m) {
        savingStatus = CloudSaveStatus::canceled;
        return;
    }
    engine::Ref<CloudSaveController> self(this);
    // The number ties the reply handlers and the time limit below to this one upload.
    const int upload = ++uploads_;
    m->SaveText(
        std::move(body),
        [self, upload](const ApiSave::Reply&) {
            if (CloudSaveController* c = self.get()) c->EndUpload(upload, CloudSaveStatus::finished);
        },
        [self, upload](const ApiSave::Reply& error) {
            auto text = error.find("error");
            OwnDebug::LogWarning("GPG: the save did not reach the cloud: " +
                                 (text != error.end() && text->is_string() ? text->get<std::string>() : ""));
            if (CloudSaveController* c = self.get()) c->EndUpload(upload, CloudSaveStatus::canceled);
        });
    // A reply that never comes, or a success the client cannot read, calls neither handler.
    startRoutine([](engine::Ref<CloudSaveController> me, int number) -> engine::Routine {
        // The controller and number come in as parameters because a coroutine copies those into
        // its own frame, whereas captures would stay in the temporary lambda. An upload begun at
        // 5000 ms is given up at 35000 ms.
        const int64_t until = me->nowMs() + UploadTimeoutMs;
        co_await engine::waitUntil([me, number, until] {
            return !me || me->uploads_ != number || me->savingStatus != CloudSaveStatus::inProccesing ||
                   me->nowMs() >= until;
        });
        // The wait also ends when the controller is gone, a newer upload has begun or the reply
        // came in; only an unanswered current upload goes on to be cancelled.
        if (!me || me->uploads_ != number || me->savingStatus != CloudSaveStatus::inProccesing) co_return;
        OwnDebug::LogWarning("GPG: the cloud did not answer the save");
        me->EndUpload(number, CloudSaveStatus::canceled);
    }(self, upload));
}

// If upload 1 is answered after upload 2 was sent, uploads_ is 2 and the answer is ignored, so
// savingStatus describes the newest save.
void CloudSaveController::EndUpload(int upload, CloudSaveStatus status) {
    // A newer save waiting for its upload, or already sent, is still in progress.
    if (upload != uploads_ || upload_) return;
    savingStatus = status;
}
