#pragma once
// The "--transcription" suite's whole transcription by a scripted engine without uploads or speakers.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionOtherEngineChecks : public TranscriptionChecks {
public:
    explicit TranscriptionOtherEngineChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkOtherEngine();
};

} // namespace pm
