#pragma once
// The goals the benchmarks are held to, one row of the summary table each, in the order
// the table lists them. A row whose benchmark is not built yet says why.
#include <string>
#include <vector>

namespace benchtable {

enum class Goal {
    TimeBelow,       // median time under `limit` milliseconds
    RateAbove,       // median items a second over `limit`
    RatioToBaseline, // median time at most `limit` times the baseline's
    PeakBelow,       // the run's peak memory (its "peak_MB" counter) under `limit` megabytes
    TimeNote,        // no goal; the note applies above `limit` milliseconds
    Info,            // shown for reference (a baseline, a part of a larger measurement)
};

struct Target {
    std::string name; // the benchmark's name
    Goal goal = Goal::Info;
    double limit = 0;
    std::string baseline; // RatioToBaseline (and Info rows that compare with it)
    std::string absent;   // why the row may have no result
    std::string note;     // TimeNote: what holds above the limit
};

const std::vector<Target>& targets();

} // namespace benchtable
