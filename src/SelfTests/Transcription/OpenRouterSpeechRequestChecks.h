#pragma once
// The OpenRouter speech checks of what each speech model is asked, by what it can do, and of refusals.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechRequestChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechRequestChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkRequests();

private:
    // Steps of the sections above.
    void checkFullRequest();
    void checkRequestsByAbility();
    void checkAbilities();
    void checkRefusalMessages();
    void checkRememberedRefusals();
};

} // namespace pm
