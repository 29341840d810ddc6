#pragma once
// The speech engine for Gemini with the user's own key: per slice it uploads the audio,
// waits while Gemini processes it, has it transcribed, and deletes the upload again whatever
// happened, after a cancel too. Owns the deletions still running after a failed slice and
// waits for them when it goes. transcribe may be called from any worker thread.

#include "Foundation/IndependentJobs.h"
#include "Models/EngineConnection.h"
#include "Transcription/SpeechEngine.h"

#include <QString>
#include <memory>

namespace pm {

class GeminiClient;

class GeminiSpeechEngine : public SpeechEngine {
public:
    // The connection's address is the origin where Gemini's API answers (the checks put a local
    // server there), its token the user's key.
    explicit GeminiSpeechEngine(EngineConnection connection);

    SpeechLimits limits() const override;
    const EngineConnection& connection() const { return m_connection; }
    // The log function of the report is kept by a deletion that outlives a failed call.
    SliceTranscription transcribe(const QString& audio, const QString& name, const TranscriptionOptions& options,
                                  const SpeechReport& report) override;

private:
    std::shared_future<void> deleteUpload(const std::shared_ptr<const GeminiClient>& client, const QString& name);

    EngineConnection m_connection;
    // Last, so it is waited for first, while everything above still lives.
    IndependentJobs m_deletions;
};

} // namespace pm
