#pragma once
// The OpenRouter speech checks of word times refused or ignored during a transcription.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechWordTimeChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechWordTimeChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkRefusedTimesMidRun();
    void checkUnexplainedWordTimes();
    void checkIgnoredTimes();
};

} // namespace pm
