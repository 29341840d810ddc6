#pragma once
// The user's own voice in a recording: the name for the user's lines and when the
// microphone heard the user. A plain value; any thread.

#include "Recording/MicrophoneActivity.h"

#include <QString>

namespace pm {

struct OwnVoice {
    QString name;
    MicrophoneActivity activity;

    bool operator==(const OwnVoice&) const = default;
};

} // namespace pm
