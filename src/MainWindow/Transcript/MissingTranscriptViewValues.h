#pragma once
// What the pane of a recording without a transcript shows, computed from the recording's
// transcription state, the model chosen for it and the settings: why there is none (or the
// invitation naming the model), and whether the picker and "Transcribe" are there. Plain value;
// main thread.

#include <QString>

namespace pm {

struct MissingTranscriptViewValues {
    QString description;
    // While no transcription waits or runs.
    bool offersTranscribing = false;
    bool operator==(const MissingTranscriptViewValues&) const = default;
};

} // namespace pm
