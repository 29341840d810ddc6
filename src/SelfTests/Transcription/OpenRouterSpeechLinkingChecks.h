#pragma once
// The OpenRouter speech checks of speakers linked over many short slices and of transcript headers.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechLinkingChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechLinkingChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkTwelveSlices();
    void checkHeaders();
};

} // namespace pm
