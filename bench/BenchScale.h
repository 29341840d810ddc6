#pragma once
// How many times the benchmarks' usual sizes a run asks for: PM_BENCH_SCALE, 1 unless set to a
// larger whole number. Kept files of another scale are kept apart (see folder()).
// Header-only; any thread.

#include <QtGlobal>

namespace pm::bench {

inline qint64 scale()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("PM_BENCH_SCALE", &ok);
    return ok && asked > 1 ? asked : 1;
}

} // namespace pm::bench
