#pragma once
// The speech engine for Gemini with the user's own key: per slice it uploads the audio,
// waits while Gemini processes it, has it transcribed, and deletes the upload again whatever
// happened, after a cancel too. Owns the deletions still running after a failed slice and
// waits for them when it goes. transcribe may be called from any worker thread.

#include "Core/AppInfo.h"
#include "Foundation/Clock.h"
#include "Foundation/IndependentJobs.h"
#include "Network/HTTPPacing.h"
#include "Network/HTTPTransport.h"
#include "Transcription/SpeechEngine.h"

#include <QString>
#include <memory>

namespace pm {

class GeminiClient;

class GeminiSpeechEngine : public SpeechEngine {
public:
    // origin: where Gemini's API answers; the checks put a local server there.
    GeminiSpeechEngine(QString apiKey, std::shared_ptr<HTTPTransport> transport,
                       HTTPPacing pacing = HTTPPacing::engines(),
                       QString origin = QString::fromLatin1(AppInfo::kGeminiOrigin), Clock& clock = Clock::system());

    SpeechLimits limits() const override;
    const QString& apiKey() const { return m_apiKey; }
    // The log function of the report is kept by a deletion that outlives a failed call.
    SliceTranscription transcribe(const QString& audio, const QString& name, const TranscriptionOptions& options,
                                  const SpeechReport& report) override;

private:
    std::shared_future<void> deleteUpload(const std::shared_ptr<const GeminiClient>& client, const QString& name);

    QString m_apiKey;
    std::shared_ptr<HTTPTransport> m_transport;
    HTTPPacing m_pacing;
    QString m_origin;
    Clock* m_clock;
    // Last, so it is waited for first, while everything above still lives.
    IndependentJobs m_deletions;
};

} // namespace pm
