#pragma once
// Gemini's API for one audio slice: the resumable upload into the Files API, the wait
// while Gemini processes the file, the transcription through an interaction, and the
// deletion of the file. Owns its retrying HTTP client; immutable after construction, so
// any thread may use it, several at once.

#include "Core/ActivityEntry.h"
#include "Foundation/Clock.h"
#include "Models/EngineConnection.h"
#include "Models/GeminiHTTPError.h"
#include "Network/HTTPClient.h"
#include "Transcription/SliceFormat.h"
#include "Transcription/SliceTranscription.h"
#include "Transcription/TranscriptionOptions.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace pm {

class GeminiClient {
public:
    // One file of the Files API as Gemini describes it.
    struct UploadedFile {
        QString name;                    // "files/abc", never empty; used unchanged in paths
        std::optional<QString> uri;      // what an interaction cites; absent until Gemini gives one
        std::optional<QString> state;    // "PROCESSING", "ACTIVE", "FAILED"
        std::optional<QString> failure;  // the message of the file's "error"

        bool operator==(const UploadedFile&) const = default;
    };

    using RateLimitCallback = HTTPClient<GeminiHTTPError>::RateLimitCallback;

    // The connection's address is the origin (scheme, host and port) every API path is appended
    // to; its token is the API key; it sends through the connection's transport, pacing, log and
    // clock. Does no input or output.
    GeminiClient(const EngineConnection& connection, SliceFormat audioFormat, RateLimitCallback onRateLimit);

    // Announces the file's size and display name, then streams the file from disk to the
    // address Gemini gave; a passing failure in either request starts both again.
    UploadedFile upload(const QString& audio, const QString& displayName) const;
    // Polls while Gemini reports the file as processing, for at most the pacing's maxWait.
    UploadedFile waitUntilActive(UploadedFile file) const;
    // Creates the interaction and polls it until it ends; throws for every end but a finished one.
    SliceTranscription transcribe(const UploadedFile& file, const TranscriptionOptions& options) const;
    // Sends one DELETE; a failure is only logged. Never throws.
    void deleteFile(const QString& name) const;

    // A file resource from an answer body, bare or wrapped in "file"; throws TranscriptionError.
    static UploadedFile decodeFile(const QByteArray& body);
    // The MIME type under which slices of the format are sent.
    static QString mimeType(SliceFormat format);

private:
    QUrl url(const QString& path) const;
    HTTPRequest request(const QString& method, const QUrl& url, double timeout) const;
    UploadedFile exchangeUpload(const QString& audio, qint64 size, const QByteArray& startBody) const;
    UploadedFile readFile(const QString& name) const;

    QString m_apiKey;
    QString m_mimeType;
    QByteArray m_origin;
    ActivityLogFunction m_log;
    Clock* m_clock;
    HTTPClient<GeminiHTTPError> m_http;
};

} // namespace pm
