#pragma once
// The "--transcription" suite's section on naming the person at the microphone.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionOwnVoiceChecks : public TranscriptionChecks {
public:
    explicit TranscriptionOwnVoiceChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkOwnVoice();
};

} // namespace pm
