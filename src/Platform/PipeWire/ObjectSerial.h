#pragma once
// The serial PipeWire gives every object: the daemon hands a gone object's id to the next
// object it makes, but never its serial, so only the serial names one object for good.
// Stateless; any thread.

#include "Platform/PipeWire/GraphSnapshot.h"

namespace pm::ObjectSerial {

// The object's "object.serial"; its id when the daemon gives none.
quint64 of(uint32_t id, const GraphProperties& props);

} // namespace pm::ObjectSerial
