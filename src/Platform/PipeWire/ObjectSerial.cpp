#include "Platform/PipeWire/ObjectSerial.h"

#include "Foundation/NumberParsing.h"
#include "Platform/PipeWire/PipeWireKeys.h"

namespace pm::ObjectSerial {

quint64 of(uint32_t id, const GraphProperties& props)
{
    const auto serial = NumberParsing::parseInteger(props.value(PipeWireKeys::kObjectSerial));
    return serial && *serial >= 0 ? quint64(*serial) : id;
}

} // namespace pm::ObjectSerial
