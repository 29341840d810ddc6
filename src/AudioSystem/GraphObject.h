#pragma once
// How the audio code numbers the objects of the PipeWire graph: a device or stream by its
// node's id, a process by its clients' lowest serial with the top bit set, the system by 1;
// 0 names none.
// Constants only; any thread.

#include <cstdint>

namespace pm {

using GraphObjectID = uint32_t;

inline constexpr GraphObjectID kNoGraphObject = 0;
inline constexpr GraphObjectID kSystemGraphObject = 1;

} // namespace pm
