#pragma once
// The "--transcription" suite's section on how Gemini's answers are read.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionParsingChecks : public TranscriptionChecks {
public:
    explicit TranscriptionParsingChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkParsing();
};

} // namespace pm
