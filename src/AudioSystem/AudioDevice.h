#pragma once
// One audio input device as the program sees it: its object id, persistent uid
// (the PipeWire node name), name and transport type.
// A plain value; any thread.

#include "AudioSystem/AudioProperty.h"

#include <QString>

namespace pm {

struct AudioDevice {
    GraphObjectID id = kNoGraphObject;
    QString uid;
    QString name;
    uint32_t transportType = 0;

    bool operator==(const AudioDevice&) const = default;
};

} // namespace pm
