/*
 * Hands out task numbers one at a time under a mutex to the caller and the workers, so a slow task
 * holds up only the thread that took it. run() publishes the job, wakes the workers, drains tasks
 * itself as thread 0 and then waits for the workers to finish. The run counter tells a waking
 * worker whether there is a run it has not joined yet. The job and the counters are shared
 * members, so runs must not overlap.
 */
#include "engine/render/RasterWorkers.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

RasterWorkers::RasterWorkers(int threads) {
    for (int i = 1; i < std::max(1, threads); ++i)
        workers_.emplace_back([this, i] { work(i); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void RasterWorkers::run(int tasks, const Job& job) {
    if (tasks <= 0) return;
    if (workers_.empty() || tasks == 1) {
        for (int i = 0; i < tasks; ++i)
            job(i, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        tasks_ = tasks;
        next_ = 0;
        // Every worker is counted, even one that wakes to find no task left, so none still looks
        // at job_ once run() returns.
        busy_ = static_cast<int>(workers_.size());
        ++run_;
    }
    start_.notify_all();
    drain(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void RasterWorkers::drain(int thread) {
    for (;;) {
        int task;
        const Job* job;
        {
            std::lock_guard lock(mutex_);
            if (next_ >= tasks_) return;
            task = next_++;
            job = job_;
        }
        (*job)(task, thread);
    }
}

void RasterWorkers::work(int thread) {
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || run_ != seen; });
            if (stopping_) return;
            seen = run_;
        }
        drain(thread);
        bool last;
        {
            std::lock_guard lock(mutex_);
            last = --busy_ == 0;
        }
        if (last) done_.notify_one();
    }
}

int defaultRasterThreads() {
    if (const char* forced = std::getenv("STORIES_RASTER_THREADS")) {
        const int n = std::atoi(forced);
        if (n >= 1) return std::min(n, 64);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

} // namespace engine
