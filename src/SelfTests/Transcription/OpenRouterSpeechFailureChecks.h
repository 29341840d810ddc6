#pragma once
// The OpenRouter speech checks of parts too long, cancelling, the Europe region and zero data retention.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechFailureChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechFailureChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkTooLong();
    void checkCancelling();
    void checkRegion();
    void checkZeroRetention();
};

} // namespace pm
