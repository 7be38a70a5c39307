// The benchmark programs' main: Google Benchmark's own, plus the process's peak resident
// memory written to the file given by --peak_memory_out=FILE (for the summary table).
#include "bench/support/PeakMemory.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char* flag = "--peak_memory_out=";
    std::string peakOut;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            peakOut = argv[i] + std::strlen(flag);
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!peakOut.empty()) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        if (std::FILE* out = std::fopen(peakOut.c_str(), "w")) {
            std::fprintf(out, "%.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
            std::fclose(out);
        }
    }
    return 0;
}
