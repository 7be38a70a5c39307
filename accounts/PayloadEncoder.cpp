/*
 * One worker thread turns save texts into request bodies, with one slot for the waiting text and
 * one for the finished body. Encode fills the first, run() moves the job to the second, and Take
 * or Wait empties that by number. The mutex guards both slots and the numbers; the condition
 * variable wakes the worker and waiting callers.
 */
#include "accounts/PayloadEncoder.h"

#include "accounts/SavePayload.h"

#include <nlohmann/json.hpp>

namespace {
std::atomic<int> inFlight{0};
}

int PayloadEncoder::InFlight() {
    return inFlight.load();
}

PayloadEncoder::~PayloadEncoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // A dropped job is counted off here, a running one in run().
        if (queued_) --inFlight;
        queued_.reset();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

uint64_t PayloadEncoder::Encode(std::string saveText) {
    uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++issued_;
        if (!queued_) ++inFlight; // a newer text replaces a waiting one
        queued_ = Job{number, std::move(saveText)};
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
    return number;
}

std::optional<std::string> PayloadEncoder::Take(uint64_t number) {
    std::lock_guard lock(mutex_);
    if (!done_ || done_->number != number) return std::nullopt;
    std::string payload = std::move(done_->text);
    done_.reset();
    return payload;
}

std::optional<std::string> PayloadEncoder::Wait(uint64_t number) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        // A number that is finished, replaced or already taken is not pending, so waiting for it
        // returns instead of blocking.
        const bool pending = (queued_ && queued_->number == number) || running_ == number;
        return !pending || stopping_;
    });
    if (!done_ || done_->number != number) return std::nullopt;
    std::string payload = std::move(done_->text);
    done_.reset();
    return payload;
}

void PayloadEncoder::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || queued_; });
        if (stopping_) return;
        Job job = std::move(*queued_);
        queued_.reset();
        running_ = job.number;
        // The lock is released while encoding so that Encode and Take need not wait for the
        // compression.
        lock.unlock();
        std::string payload = nlohmann::json{{"save", ApiSave::SavePayload::Encode(job.text)}}.dump();
        lock.lock();
        running_ = 0;
        // This overwrites a body nobody took: once 2 is done, Take(1) gives none.
        done_ = Job{job.number, std::move(payload)};
        --inFlight;
        changed_.notify_all();
    }
}
