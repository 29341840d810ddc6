#pragma once
// The "--transcription" suite's section on speakers linked across slices.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionLinkingChecks : public TranscriptionChecks {
public:
    explicit TranscriptionLinkingChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkLinking();
};

} // namespace pm
