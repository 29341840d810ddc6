#pragma once
// The host clock that audio buffers are stamped with: CLOCK_MONOTONIC in nanoseconds.
// Stateless; any thread (real-time safe).

#include <QtGlobal>

namespace pm::HostTime {

quint64 now() noexcept;

} // namespace pm::HostTime
