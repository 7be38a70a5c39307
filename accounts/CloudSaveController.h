#pragma once
// Keeps a copy of the player's save in the cloud: signs in to the cloud-save service once
// at start-up, fetches the stored copy and hands its text to the save system, then uploads
// each save text it is given. No upload happens before the first load delivered a text, so
// a cloud copy is never overwritten before it was read.
//
// A load reply that arrives after the start-up stopped waiting (the 9999 ms bound) is
// dropped and the load ends cancelled: that run's save did not take the cloud copy into
// account, so it must not replace it.
//
// A load that the service answers with "no copy stored" also ends cancelled (the local
// save is used), but it counts as read: uploads follow, so a new player's save reaches the
// cloud. A failed sign-in or load allows no upload in that run.
//
// An upload that fails (an error status, or no answer the client can read within
// UploadTimeoutMs) ends cancelled, so the save system's next copy is sent again.
//
// The payload is compressed and encoded on a worker thread from a copy of the text taken
// at the save; it leaves on a frame after the save once it is ready, so no frame pays for
// the encoding. Saves made before it leaves send only the newest text.
#include "accounts/ApiSaveManager.h"
#include "accounts/PayloadEncoder.h"
#include "engine/base/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/SaveSystemLinks.h"

#include <cstdint>
#include <functional>
#include <string>

class CloudSaveController : public engine::Component, public ICloudSaveController {
  public:
    static constexpr int64_t InitializationTimeoutMs = 9999;
    static constexpr int64_t UploadTimeoutMs = 30000;
    // The load's error text when the service keeps no copy for the player.
    static constexpr const char* NoCloudSaveText = "Server save data NULL";

    engine::TimeSpan PlayedTime;
    std::function<void(const std::string&)> CloudSaveLoadedHandler;
    bool mAuthenticating = false;
    CloudLoadStatus loadingStatus_ = CloudLoadStatus::none;
    CloudSaveStatus savingStatus = CloudSaveStatus::none;
    int64_t timeStartLoading = 0;
    std::string SavedGameFilename;
    std::string DataToSave;

    // The REST client; ApiSave::ApiSaveManager::Instance when not set.
    ApiSave::ApiSaveManager* api = nullptr;

    void Initialize(std::function<void(const std::string&)> handler);
    // Signed in and the cloud was read: a save text arrived, or the service keeps none.
    bool Authenticated() const;
    bool IsInitializationTimeout() const;
    bool IsLoadingProgress() const;
    void ClearCloud() {}

    // ICloudSaveController
    CloudLoadStatus loadingStatus() const override { return loadingStatus_; }
    CloudSaveStatus saveStatus() const override { return savingStatus; }
    void SaveToCloud(const std::string& saveText, engine::TimeSpan playedTime) override;

  private:
    void Authenticate();
    void LoadFromCloud();
    void OnLoaded(const ApiSave::Reply& reply);
    // Sends the store's request body the encoder made.
    void Upload(std::string body);
    // The end of the upload with that number, unless a later one has begun.
    void EndUpload(int upload, CloudSaveStatus status);
    ApiSave::ApiSaveManager* manager() const;
    int64_t nowMs() const;

    bool swRunning_ = false;
    int64_t swStartMs_ = 0;
    bool _firsLoad = false;
    bool cloudEmpty_ = false;
    engine::RoutineHandle upload_; // the upload waiting for its payload
    int uploads_ = 0;              // numbers the uploads sent
    uint64_t encoding_ = 0;        // the encoder's number of the newest save text
    PayloadEncoder encoder_;       // last member: its worker is joined first
};

ENGINE_REGISTER_COMPONENT(CloudSaveController, engine::Component, "CloudSaveController");
