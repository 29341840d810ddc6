#pragma once
// The two channels a speech engine reports through while it works on one slice: its
// status, delivered before `status` returns, and its own activity-log lines.
// Made per slice by the transcription service; both functions may be called from any thread.

#include "Core/ActivityEntry.h"
#include "Transcription/SpeechStatus.h"

#include <functional>

namespace pm {

struct SpeechReport {
    // Blocks until the status is delivered; throws CancellationError when the slice's
    // task is cancelled first.
    std::function<void(const SpeechStatus&)> status;
    // Lines given without details get the recording's name as details.
    ActivityLogFunction log;
};

} // namespace pm
