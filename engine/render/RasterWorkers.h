#pragma once
// A small pool of threads that the offscreen renderer keeps for its whole life, to draw
// the bands of a frame side by side. The calling thread takes part; one thread in all
// means no threads are started and every task runs inline.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RasterWorkers {
  public:
    // threads: how many threads work on a run, the caller's included (at least 1).
    explicit RasterWorkers(int threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls job(task, thread) for every task in [0, tasks), each once, spread over the
    // threads (thread in [0, threads())); returns when all have returned.
    using Job = std::function<void(int task, int thread)>;
    void run(int tasks, const Job& job);

  private:
    void work(int thread);
    // Takes tasks until none is left.
    void drain(int thread);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const Job* job_ = nullptr;
    int tasks_ = 0;
    int next_ = 0;          // the next task to take
    int busy_ = 0;          // workers still in the current run
    unsigned long run_ = 0; // counts runs, so that a worker sees each one once
    bool stopping_ = false;
};

// Threads for the offscreen raster: STORIES_RASTER_THREADS when set (1 = none), otherwise
// the machine's cores, at most 8.
int defaultRasterThreads();

} // namespace engine
