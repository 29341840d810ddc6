#pragma once
// The user's own voice in a recording: the name for the user's lines and when the
// microphone heard the user. A plain value; any thread.

#include "Recording/MicrophoneActivity.h"

#include <QString>
#include <optional>

namespace pm {

struct OwnVoice {
    QString name;
    MicrophoneActivity activity;

    // The voice of the user of that name in the activity; none without a name (the user isn't
    // alone at the microphone) or when the microphone heard nothing.
    static std::optional<OwnVoice> heard(const std::optional<QString>& name,
                                         const std::optional<MicrophoneActivity>& activity)
    {
        if (!name || !activity || activity->intervals().isEmpty())
            return std::nullopt;
        return OwnVoice{*name, *activity};
    }

    bool operator==(const OwnVoice&) const = default;
};

} // namespace pm
