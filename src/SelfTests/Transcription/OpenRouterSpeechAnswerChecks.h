#pragma once
// The OpenRouter speech checks of how a speech model's answers are read.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechAnswerChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechAnswerChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkAnswers();
};

} // namespace pm
