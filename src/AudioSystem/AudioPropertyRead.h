#pragma once
// The answer to one named query: a status and, when it is 0, the value.
// Owns only the value it carries.
// A plain value; any thread.

#include "AudioSystem/AudioProperty.h"
#include "AudioSystem/AudioStreamBasicDescription.h"

#include <QList>
#include <QString>
#include <variant>

namespace pm {

using AudioPropertyValue =
    std::variant<std::monostate, QList<GraphObjectID>, QString, uint32_t, int32_t, AudioStreamBasicDescription>;

struct AudioPropertyRead {
    OSStatus status = AudioStatus::kNoError;
    AudioPropertyValue value;

    bool operator==(const AudioPropertyRead&) const = default;
};

} // namespace pm
