#pragma once

// A console reporter that also tells how a benchmark's time grows with its size: for every benchmark run
// at two sizes or more (its first argument, or its complexity n), the exponent of the time from the
// smallest size to the largest, log(t_large / t_small) / log(n_large / n_small), and the least-squares
// slope of log(time) over log(size) through every size. 1 is linear, 2 quadratic.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class GrowthReporter final : public benchmark::ConsoleReporter {
public:
    GrowthReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the run (it is reported after the repetitions).
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::int64_t size =
                run.complexity_n > 0 ? run.complexity_n : FirstArgument(run.run_name.args);
            if (size > 0)
                m_seconds[run.run_name.function_name][size] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// One line per benchmark that ran at two sizes or more.
    void PrintGrowth() const {
        for (const auto& [name, seconds] : m_seconds) {
            if (seconds.size() < 2) continue;
            const auto& [small, tSmall] = *seconds.begin();
            const auto& [large, tLarge] = *seconds.rbegin();
            std::printf(
                "%s: %.3f ms at %lld, %.3f ms at %lld, growth n^%.2f (fit through %zu sizes: n^%.2f)\n",
                name.c_str(), tSmall * 1e3, static_cast<long long>(small), tLarge * 1e3,
                static_cast<long long>(large),
                std::log(tLarge / tSmall) / std::log(static_cast<double>(large) / static_cast<double>(small)),
                seconds.size(), Slope(seconds));
        }
    }

private:
    static std::int64_t FirstArgument(const std::string& args) {
        const std::size_t end = args.find('/');
        const std::string first = args.substr(0, end);
        const std::size_t colon = first.find(':');  // "name:value" when the argument is named
        try {
            return std::stoll(colon == std::string::npos ? first : first.substr(colon + 1));
        } catch (const std::exception&) {
            return 0;
        }
    }

    static double Slope(const std::map<std::int64_t, double>& sizes) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [n, seconds] : sizes) {
            const double x = std::log(static_cast<double>(n));
            const double y = std::log(seconds);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double count = static_cast<double>(sizes.size());
        return (count * sxy - sx * sy) / (count * sxx - sx * sx);
    }

    std::map<std::string, std::map<std::int64_t, double>> m_seconds;
};

/// The main of a benchmark program that reports growth.
inline int RunWithGrowth(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGrowth();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
