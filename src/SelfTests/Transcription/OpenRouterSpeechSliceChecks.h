#pragma once
// The OpenRouter speech checks of slice formats and of planning the parts again.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechSliceChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechSliceChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkFormats();
    void checkSlicePlan();
};

} // namespace pm
