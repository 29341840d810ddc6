#pragma once
// The "--transcription" suite's real transcription, run with "--live".
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionLiveChecks : public TranscriptionChecks {
public:
    explicit TranscriptionLiveChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkLive();
};

} // namespace pm
