#pragma once
// One audio input device as the program sees it: its object id, persistent uid
// (the PipeWire node name), name and how it is attached.
// A plain value; any thread.

#include "AudioSystem/GraphObject.h"

#include <QString>

namespace pm {

struct AudioDevice {
    // From the node's bus and API; a device that relays others' audio is virtual.
    enum class Transport { unknown, builtIn, usb, bluetooth, virtualDevice };

    GraphObjectID id = kNoGraphObject;
    QString uid;
    QString name;
    Transport transportType = Transport::unknown;

    bool operator==(const AudioDevice&) const = default;
};

} // namespace pm
