#pragma once
// The "--transcription" suite's whole transcriptions against a fake Gemini: three slices, and a
// part without word annotations.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionGeminiPipelineChecks : public TranscriptionChecks {
public:
    explicit TranscriptionGeminiPipelineChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkPipeline();
    void checkPartWithoutAnnotations();
};

} // namespace pm
