#pragma once
// Timing helpers for benchmarks that compare two ways of doing one job in the same run:
// the wall-clock seconds of a piece of work, their mean over the runs, and the median of
// repeated timings.
// Header-only; the benchmark's thread.

#include <algorithm>
#include <chrono>
#include <vector>

namespace pm::bench {

// Seconds added up over a benchmark's runs.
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

template <typename Work>
double seconds(const Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace pm::bench
