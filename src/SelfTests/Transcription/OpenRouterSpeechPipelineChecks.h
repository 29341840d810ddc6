#pragma once
// The OpenRouter speech checks of whole transcriptions: words, segments only and text only.
// Counts through the transcription suite's run and works in the OpenRouter checks' folder; owns nothing.
// Main thread; the transcriptions run on workers.

#include "SelfTests/Transcription/OpenRouterSpeechChecks.h"

namespace pm {

class OpenRouterSpeechPipelineChecks : public OpenRouterSpeechChecks {
public:
    explicit OpenRouterSpeechPipelineChecks(const OpenRouterSpeechChecks& suite)
        : OpenRouterSpeechChecks(suite)
    {
    }

    void checkWordsPipeline();
    void checkSegmentsPipeline();
    void checkTextPipeline();

private:
    void checkWordsRequests(const FakeOpenRouter::State& state);
    void checkWordsReports(const QList<TranscriptionProgress>& reports, const QList<LogLine>& lines);
};

} // namespace pm
