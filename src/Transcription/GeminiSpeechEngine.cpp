/*
 * Takes one slice through a Gemini client made for that call: upload, wait, transcription,
 * deletion. Once the upload has returned, both ways out start the deletion. Success waits for it,
 * while a failure is passed on at once and leaves the job to m_deletions.
 */
#include "Transcription/GeminiSpeechEngine.h"

#include "Transcription/GeminiClient.h"
#include "Transcription/GeminiClientFailures.h"

namespace pm {

GeminiSpeechEngine::GeminiSpeechEngine(EngineConnection connection) : m_connection(std::move(connection)) {}

SpeechLimits GeminiSpeechEngine::limits() const
{
    return {.longestAnnotatedSlice = 1800,
            .longestPlainSlice = 3600,
            .automaticSlice = 240,
            .slicesAtOnce = 1,
            .audioFormat = SliceFormat::aacMono16k,
            .speakers = true,
            .wordTimestamps = true,
            .segmentTimestamps = false};
}

SliceTranscription GeminiSpeechEngine::transcribe(const QString& audio, const QString& name,
                                                  const TranscriptionOptions& options, const SpeechReport& report)
{
    // Holds a copy of the status function instead of a reference to the report, because the client
    // given this callback may live on in a deletion job after the call has ended.
    const auto onRateLimit = [status = report.status](bool waiting) {
        status(waiting ? SpeechStatus::rateLimited(GeminiClientFailures::kProvider) : SpeechStatus::rateLimitOver());
    };
    const auto client =
        std::make_shared<const GeminiClient>(m_connection.loggingTo(report.log), limits().audioFormat, onRateLimit);
    report.status(SpeechStatus::uploading());
    // Nothing is stored under a known name until the upload has answered.
    const GeminiClient::UploadedFile uploaded = client->upload(audio, name);
    SliceTranscription result;
    try {
        const GeminiClient::UploadedFile active = client->waitUntilActive(uploaded);
        report.status(SpeechStatus::transcribing());
        result = client->transcribe(active, options);
    } catch (...) {
        // Not waited for, so the caller gets the failure or the cancel without the delay of
        // another request.
        deleteUpload(client, uploaded.name);
        throw;
    }
    // Waiting here means a finished slice leaves no deletion behind. deleteFile never throws, so a
    // failed deletion can't cost the result.
    deleteUpload(client, uploaded.name).wait();
    return result;
}

std::shared_future<void> GeminiSpeechEngine::deleteUpload(const std::shared_ptr<const GeminiClient>& client,
                                                          const QString& name)
{
    // The job holds the client, and with it the transport and the log, so that it may
    // outlive a failed or cancelled call.
    return m_deletions.start([client, name] { client->deleteFile(name); });
}

} // namespace pm
