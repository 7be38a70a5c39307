#pragma once
// The resident-memory high-water mark, per benchmark where the kernel lets it be reset
// (/proc/self/clear_refs), else for the whole process so far.
namespace benchdata {

// Starts a new high-water mark at the current resident size; false when unsupported.
bool resetPeakMemory();
// VmHWM in megabytes; the process's ru_maxrss when /proc is not readable.
double peakMemoryMegabytes();

} // namespace benchdata

namespace benchmark {
class State;
}

namespace benchdata {
// Sets the counter "peak_MB" from peakMemoryMegabytes().
void reportPeakMemory(benchmark::State& state);
} // namespace benchdata
