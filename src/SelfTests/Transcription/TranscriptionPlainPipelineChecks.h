#pragma once
// The "--transcription" suite's whole transcription of one slice in plain text.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionPlainPipelineChecks : public TranscriptionChecks {
public:
    explicit TranscriptionPlainPipelineChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkPlainPipeline();
};

} // namespace pm
