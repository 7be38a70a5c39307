/*
 * Reads the process's peak resident memory from /proc, or from getrusage when no VmHWM value is
 * found, and can restart that mark so a later reading covers one benchmark.
 */
#include "bench/support/PeakMemory.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

namespace benchdata {

bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    if (!clear) return false;
    clear << "5";
    // The stream buffers the write, so a refusal by the kernel shows only at the flush.
    return static_cast<bool>(clear.flush());
}

double peakMemoryMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kilobytes = 0;
            if (fields >> kilobytes) return kilobytes / 1024.0;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void reportPeakMemory(benchmark::State& state) {
    state.counters["peak_MB"] = peakMemoryMegabytes();
}

} // namespace benchdata
