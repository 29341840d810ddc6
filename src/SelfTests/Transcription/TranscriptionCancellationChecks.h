#pragma once
// The "--transcription" suite's section on cancelling transcriptions.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionCancellationChecks : public TranscriptionChecks {
public:
    explicit TranscriptionCancellationChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkCancellation();
};

} // namespace pm
