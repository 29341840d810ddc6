#pragma once
// Timing helpers for benchmarks that compare two ways of doing one job in the same run:
// the wall-clock seconds of a piece of work, the median of repeated timings, and a running
// total of timed runs.
// Header-only; the benchmark's thread.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace pm::bench {

// The seconds of every timed run so far, and their mean.
struct Timing {
    double total = 0;
    long runs = 0;
    double mean() const { return runs ? total / double(runs) : 0; }
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Every run's seconds; summaries compare medians, which a cold first run doesn't sway.
struct Runs {
    std::vector<double> runs;
    void add(double seconds) { runs.push_back(seconds); }
    double median() const { return bench::median(runs); }
};

// "<what>: 1.52 (3.1 ms against 2.0 ms; the target is at most 3)", once both ways ran.
inline void printRatio(const char* what, const Runs& ours, const Runs& theirs, double target)
{
    if (ours.runs.empty() || theirs.runs.empty())
        return;
    std::printf("%s: %.2f (%.1f ms against %.1f ms; the target is at most %g)\n", what,
                ours.median() / theirs.median(), ours.median() * 1000, theirs.median() * 1000, target);
}

template <typename Work>
double seconds(const Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace pm::bench
