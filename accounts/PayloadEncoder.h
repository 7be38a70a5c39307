#pragma once
// Makes the cloud store's request body of save texts ({"save": payload}, the payload from
// SavePayload::Encode) on a worker thread of its own, so that no frame pays for compressing
// and writing a large save. Each text is numbered; a text
// still waiting when a newer one comes is dropped, as only the newest copy is worth
// sending. Destroying the encoder waits for the text being encoded and drops the rest.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class PayloadEncoder {
  public:
    PayloadEncoder() = default;
    ~PayloadEncoder();
    PayloadEncoder(const PayloadEncoder&) = delete;
    PayloadEncoder& operator=(const PayloadEncoder&) = delete;

    // Starts encoding the text (the worker starts with the first one); its number.
    uint64_t Encode(std::string saveText);
    // The body of that number once it is ready, handed out once; none before, and none
    // for a text that was dropped for a newer one.
    std::optional<std::string> Take(uint64_t number);
    // Waits for the body of that number (for a caller with no frame to wait on).
    std::optional<std::string> Wait(uint64_t number);
    // Texts queued or being encoded by every encoder of the process: a caller that runs
    // frames faster than the clock they show (a test driving a manual clock) waits on it.
    static int InFlight();

  private:
    struct Job {
        uint64_t number = 0;
        std::string text;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> queued_;
    std::optional<Job> done_; // text is the body
    uint64_t running_ = 0;    // the number being encoded, 0 when idle
    uint64_t issued_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};
