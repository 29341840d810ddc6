#pragma once
// How a fuzz target reports a broken property: the property on standard error, then abort,
// which libFuzzer and the replay test both count as a failure. Any thread.

#include <cstdio>
#include <cstdlib>

namespace pm::fuzz {

inline void check(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    std::abort();
}

} // namespace pm::fuzz
