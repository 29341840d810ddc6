#pragma once
// The "--transcription" suite's section on Gemini's client against canned answers: requests,
// refusals, retries and, through the upload checks, uploads.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionGeminiClientChecks : public TranscriptionChecks {
public:
    explicit TranscriptionGeminiClientChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkClient();

private:
    void checkClientRefusals();
    void checkClientRetries();
};

} // namespace pm
