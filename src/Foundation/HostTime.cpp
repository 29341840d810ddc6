/*
 * Reads the monotonic clock as one nanosecond count: 2 s and 5 ns give 2000000005.
 */
#include "Foundation/HostTime.h"

#include <ctime>

namespace pm::HostTime {

quint64 now() noexcept
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return quint64(time.tv_sec) * 1000000000ull + quint64(time.tv_nsec);
}

} // namespace pm::HostTime
