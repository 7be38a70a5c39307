#pragma once
// CPU time of the calling thread: the game thread's own work, without the raster workers or
// the time spent waiting.
#include <ctime>

namespace benchdata {

inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace benchdata
