#pragma once
// The "--transcription" suite's sections on words aligned with the punctuated text and segments built.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionSegmentChecks : public TranscriptionChecks {
public:
    explicit TranscriptionSegmentChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkAlignment();
    void checkSegments();
};

} // namespace pm
