#pragma once
// The benchmark programs' common start: the registered benchmarks run while an application
// object of the given kind lives, on a thread marked as the main one. Header-only; main().

#include "Foundation/MainQueue.h"
#include "Platform/UserDefaultsStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace pm::bench {

template <typename Application = QCoreApplication>
void runBenchmarks(int argc, char** argv)
{
    Application app(argc, argv);
    MainQueue::markMainThread();
    const UserDefaultsStore defaults;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

} // namespace pm::bench
