#pragma once
// The OpenRouter speech checks of options refused, sent again without them and remembered.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechRefusalChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechRefusalChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkRefusals();

private:
    void checkInvalidModel(const QString& recording, const TranscriptionOptions& asked, const TranscriptionService& runner,
                           const std::shared_ptr<IsolatedRefusals>& refusals);
    void checkUnexplainedFormats(const QString& recording, const SpeechModel& entry,
                                 const std::shared_ptr<IsolatedRefusals>& refusals);
};

} // namespace pm
