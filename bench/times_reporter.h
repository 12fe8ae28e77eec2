#pragma once
// A console reporter that also keeps each run's adjusted real time by benchmark name, so a
// program can print its ratio to the peer after the runs.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::bench {

class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // `numerator`'s time over `denominator`'s; none when either did not run or the
    // denominator took no time.
    std::optional<double> ratio(const std::string& numerator, const std::string& denominator) const {
        auto a = times_.find(numerator), b = times_.find(denominator);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return std::nullopt;
        return a->second / b->second;
    }

private:
    std::map<std::string, double> times_;
};

// Runs the benchmarks named on the command line through a `TimesReporter`, then `after`
// with it (to print ratios); the program's exit code.
template <class After>
int run_benchmarks_then(int argc, char** argv, After after) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    after(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvane::bench
