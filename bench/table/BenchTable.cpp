// Prints the summary table of scripts/bench from the JSON reports of the benchmark
// programs (<program>.json, median aggregates) and their peak memory (<program>.peak) in
// one folder: name, median (real time), CPU time, unit, target, ratio, peak memory and
// status per row. Missed targets are marked; the exit status is 0 unless the folder cannot
// be read.
#include "bench/table/Targets.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using benchtable::Goal;

namespace {

// The figures kept for one benchmark. A non-empty error makes row() report a failure without
// reading the numbers, and the optional values stay empty when the report has no such counter.
struct Result {
    double milliseconds = 0; // median real time
    double shown = 0;        // median in the benchmark's own unit
    double cpuShown = 0;     // median CPU time, same unit (below `shown`: waiting, e.g. on the disk)
    std::string unit;
    std::optional<double> itemsPerSecond;
    std::optional<double> peakMegabytes;
    std::string error;
};

// Limits in the target list are in milliseconds, so times are converted before comparing: 2500 us
// becomes 2.5. A unit not listed here, "ms" included, passes through unchanged.
double toMilliseconds(double value, const std::string& unit) {
    if (unit == "ns") return value / 1e6;
    if (unit == "us") return value / 1e3;
    if (unit == "s") return value * 1e3;
    return value;
}

void readReport(const fs::path& path, std::map<std::string, Result>& results) {
    std::ifstream in(path);
    // With exceptions switched off, a malformed or unreadable file gives a discarded value. Such a
    // file is named on stderr and skipped, and the other reports are still read.
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks")) {
        std::fprintf(stderr, "bench_table: %s is not a benchmark report\n", path.string().c_str());
        return;
    }
    for (const auto& entry : report["benchmarks"]) {
        // An aggregate's "name" carries a suffix such as "_median", while "run_name" is the plain
        // benchmark name that the targets list.
        std::string name = entry.value("run_name", entry.value("name", std::string()));
        if (entry.value("error_occurred", false)) {
            results[name].error = entry.value("error_message", std::string("failed"));
            continue;
        }
        const bool aggregate = entry.value("run_type", std::string()) == "aggregate";
        if (aggregate && entry.value("aggregate_name", std::string()) != "median") continue;
        // The first single run is kept and later ones are skipped, also after a recorded error. A
        // median is stored without this test, so it replaces a single run whichever of the two
        // comes first.
        if (!aggregate && results.count(name)) continue; // a single run stands in for a median
        Result r;
        r.unit = entry.value("time_unit", std::string("ns"));
        r.shown = entry.value("real_time", 0.0);
        r.cpuShown = entry.value("cpu_time", 0.0);
        r.milliseconds = toMilliseconds(r.shown, r.unit);
        if (entry.contains("items_per_second")) r.itemsPerSecond = entry["items_per_second"].get<double>();
        if (entry.contains("peak_MB")) r.peakMegabytes = entry["peak_MB"].get<double>();
        results[name] = r;
    }
}

// The pattern must take exactly one double. Text beyond 63 characters is cut off by snprintf.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Gives millions a second: 1.5e6 becomes "1.50".
std::string rate(double perSecond) {
    return format("%.2f", perSecond / 1e6);
}

// The finished cells of one table line. The order of the members matters, because row() and the
// header fill them by position; status stands before peak here although it is printed last.
struct Row {
    std::string name, median, cpu, unit, target, ratio, status, peak;
};

// Builds one line in three steps: the target's wording, the measured figures, then the ratio and
// verdict. Early returns leave the later cells empty, and each line that fails or misses its goal
// raises misses by one.
Row row(const benchtable::Target& target, const std::map<std::string, Result>& results, int& misses) {
    Row out{target.name, "-", "", "", "", "", "", ""};
    auto it = results.find(target.name);
    switch (target.goal) {
    case Goal::TimeBelow:
        out.target = "< " + format("%g", target.limit) + " ms";
        break;
    case Goal::RateAbove:
        out.target = "> " + rate(target.limit) + " M/s";
        break;
    case Goal::RatioToBaseline:
        out.target = "<= " + format("%.2f", target.limit) + "x base";
        break;
    case Goal::PeakBelow:
        out.target = "< " + format("%g", target.limit) + " MB peak";
        break;
    case Goal::TimeNote:
        out.target = "(note > " + format("%g", target.limit) + " ms)";
        break;
    case Goal::Info:
        out.target = target.baseline.empty() ? "(info)" : "(info vs base)";
        break;
    }
    if (it == results.end()) {
        // A target that gives a reason for its absence shows that reason and is not counted as a
        // miss.
        out.status = target.absent.empty() ? "NO RESULT" : target.absent;
        if (target.absent.empty()) ++misses;
        return out;
    }
    const Result& r = it->second;
    if (!r.error.empty()) {
        out.status = "FAILED: " + r.error;
        ++misses;
        return out;
    }
    if (r.peakMegabytes) out.peak = format("%.1f", *r.peakMegabytes);
    // Info rows show a rate when the benchmark counted items, and a time otherwise. The CPU cell
    // stays empty for rates.
    if (target.goal == Goal::RateAbove || (target.goal == Goal::Info && r.itemsPerSecond)) {
        out.median = r.itemsPerSecond ? rate(*r.itemsPerSecond) : "-";
        out.unit = "M obj/s";
    } else {
        // Times under 10 get three decimals and larger ones get one: 3.3 prints as "3.300", 12.34
        // as "12.3".
        out.median = format(r.shown < 10 ? "%.3f" : "%.1f", r.shown);
        out.cpu = format(r.cpuShown < 10 ? "%.3f" : "%.1f", r.cpuShown);
        out.unit = r.unit;
    }
    bool met = true;
    switch (target.goal) {
    case Goal::TimeBelow:
        // Uses the converted time, not the displayed one: 1650 us against a limit of 3.3 ms gives
        // "0.50x target". A time equal to the limit is a miss.
        out.ratio = format("%.2fx target", r.milliseconds / target.limit);
        met = r.milliseconds < target.limit;
        break;
    case Goal::RateAbove:
        if (!r.itemsPerSecond) {
            out.status = "FAILED: no items counted";
            ++misses;
            return out;
        }
        // Here a ratio above 1 is the good side: 1.2e6 items a second against 1e6 gives "1.20x
        // target" and meets the goal.
        out.ratio = format("%.2fx target", *r.itemsPerSecond / target.limit);
        met = *r.itemsPerSecond > target.limit;
        break;
    case Goal::PeakBelow:
        if (!r.peakMegabytes) {
            out.status = "FAILED: no peak measured";
            ++misses;
            return out;
        }
        out.ratio = format("%.2fx target", *r.peakMegabytes / target.limit);
        met = *r.peakMegabytes < target.limit;
        break;
    case Goal::RatioToBaseline:
    case Goal::Info:
        if (!target.baseline.empty()) {
            auto base = results.find(target.baseline);
            // A baseline that is missing, failed or zero would make the division meaningless. The
            // row then counts as a miss, even for an Info target, since the comparison it names
            // could not be made.
            if (base == results.end() || !base->second.error.empty() || base->second.milliseconds <= 0) {
                out.status = "FAILED: no baseline " + target.baseline;
                ++misses;
                return out;
            }
            const double ratio = r.milliseconds / base->second.milliseconds;
            out.ratio = format("%.2fx base", ratio);
            // Equality passes here, unlike the time goals: 5 ms against a baseline of 4 ms gives
            // 1.25, which meets a limit of 1.25. An Info row shows its ratio without being judged.
            if (target.goal == Goal::RatioToBaseline) met = ratio <= target.limit;
        }
        break;
    // Returns before the verdict below, so this kind of row cannot be missed; the limit just picks
    // which text is shown.
    case Goal::TimeNote:
        out.ratio = format("%.2fx limit", r.milliseconds / target.limit);
        out.status =
            r.milliseconds > target.limit ? target.note : "under the limit: may run on the save's frame";
        return out;
    }
    if (target.goal == Goal::Info) {
        out.status = "info";
    } else if (met) {
        out.status = "ok";
    } else {
        out.status = "*** MISSED ***";
        ++misses;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_table RESULTS_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "bench_table: no folder %s\n", dir.string().c_str());
        return 2;
    }
    std::map<std::string, Result> results;
    // Peaks are kept as text and printed as they were read, keyed by file name without extension.
    // Both maps sort by name, so the output does not depend on the order in which the folder is
    // listed.
    std::map<std::string, std::string> processPeaks;
    for (const auto& file : fs::directory_iterator(dir)) {
        if (file.path().extension() == ".json") readReport(file.path(), results);
        if (file.path().extension() == ".peak") {
            std::ifstream in(file.path());
            std::string megabytes;
            in >> megabytes;
            processPeaks[file.path().stem().string()] = megabytes;
        }
    }

    std::vector<Row> rows;
    int misses = 0;
    for (const auto& target : benchtable::targets())
        rows.push_back(row(target, results, misses));
    // Benchmarks without a target are added after the listed ones as plain Info rows, so new
    // measurements show up before anyone sets a goal. An error in one of them still counts as a
    // miss.
    for (const auto& [name, result] : results) {
        bool listed = false;
        for (const auto& target : benchtable::targets())
            listed = listed || target.name == name;
        if (!listed) {
            benchtable::Target extra{name, Goal::Info, 0, "", "", ""};
            rows.push_back(row(extra, results, misses));
        }
    }

    const Row header{"benchmark", "median", "cpu", "unit", "target", "ratio", "status", "peak MB"};
    size_t w[7] = {};
    auto widen = [&](const Row& r) {
        // The cells stand in printing order, and their positions are the indices into w used by
        // print. Status is left out because it ends the line and needs no padding.
        const std::string* cells[] = {&r.name, &r.median, &r.cpu, &r.unit, &r.target, &r.ratio, &r.peak};
        for (int i = 0; i < 7; ++i)
            w[i] = std::max(w[i], cells[i]->size());
    };
    widen(header);
    for (const auto& r : rows)
        widen(r);
    auto print = [&](const Row& r) {
        // The "*" widths are read as int, so the size_t values have to be cast before they go
        // through the variable arguments.
        std::printf("%-*s  %*s  %*s  %-*s  %-*s  %-*s  %*s  %s\n", int(w[0]), r.name.c_str(), int(w[1]),
                    r.median.c_str(), int(w[2]), r.cpu.c_str(), int(w[3]), r.unit.c_str(), int(w[4]),
                    r.target.c_str(), int(w[5]), r.ratio.c_str(), int(w[6]), r.peak.c_str(),
                    r.status.c_str());
    };
    print(header);
    for (const auto& r : rows)
        print(r);
    std::printf("\npeak memory of each program (MB):");
    for (const auto& [program, megabytes] : processPeaks)
        std::printf("  %s %s", program.c_str(), megabytes.c_str());
    // The temporary string behind c_str() lives until the whole printf expression ends, so the
    // pointer stays valid while it prints.
    std::printf("\n%s\n",
                misses == 0
                    ? "every built target met"
                    : (std::to_string(misses) + " target(s) missed or failed: see the rows marked").c_str());
    return 0;
}
