/*
 * Takes one audio file through Gemini's Files and Interactions APIs: upload() returns a file
 * record, waitUntilActive() polls until it is processed, transcribe() posts its address and polls
 * for the transcript, and deleteFile() removes it. The caller runs these steps in that order,
 * passing the record on: its name serves polling and deletion, its uri the transcription. Requests
 * go through m_http, and all but the deletion are wrapped in its retries. Both polling loops
 * measure their deadline on the connection's clock and take the longest wait from the pacing.
 */
#include "Transcription/GeminiClient.h"

#include "Foundation/Graphemes.h"
#include "Foundation/JSONRecord.h"
#include "Foundation/JSONWriter.h"
#include "Network/HTTPFailure.h"
#include "Platform/FileError.h"
#include "Transcription/GeminiAPI.h"
#include "Transcription/GeminiClientFailures.h"
#include "Transcription/GeminiInteraction.h"
#include "Transcription/InteractionRequest.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <cerrno>
#include <cmath>

namespace pm {

using namespace GeminiAPI;

namespace {

// Timeouts in seconds. The short one is for exchanges without audio or a transcription to wait
// for; the upload of the bytes and the posting of an interaction have their own.
constexpr double kShortTimeout = 60;
constexpr double kTransferTimeout = 900;
constexpr double kInteractionTimeout = 1800;
constexpr qsizetype kLongestDisplayName = 200;

const QString kProcessing = QStringLiteral("PROCESSING");
const QString kFailed = QStringLiteral("FAILED");

QDateTime deadlineAfter(const Clock& clock, double seconds)
{
    return clock.now().addMSecs(std::llround(seconds * 1000.0));
}

// Drops the fraction, for messages only: 1799 seconds read as 29 minutes.
qint64 wholeMinutes(double seconds)
{
    return qint64(seconds / 60);
}

// Gemini names an interaction "interactions/<id>" or gives the bare id.
QString interactionPath(const QString& id)
{
    return id.startsWith(QLatin1String(kInteractionPrefix)) ? id : kInteractionPrefix + id;
}

} // namespace

// The clock is dereferenced here, so the connection must have one; the log may be empty and is
// tested before each direct use. The origin is kept fully encoded because url() appends encoded
// paths to it as bytes.
GeminiClient::GeminiClient(const EngineConnection& connection, SliceFormat audioFormat, RateLimitCallback onRateLimit)
    : m_apiKey(connection.token)
    , m_mimeType(mimeType(audioFormat))
    , m_origin(connection.baseURL.toString(QUrl::FullyEncoded).toUtf8())
    , m_log(connection.log)
    , m_clock(connection.clock)
    , m_http(GeminiClientFailures::kProvider, connection.transport, connection.pacing, std::move(onRateLimit),
             connection.log, GeminiClientFailures::failure, GeminiClientFailures::finalError,
             GeminiClientFailures::invalidResponse, *connection.clock)
{
}

QString GeminiClient::mimeType(SliceFormat format)
{
    switch (format) {
    case SliceFormat::aacMono16k: return QStringLiteral("audio/m4a");
    case SliceFormat::flacMono16k: return QStringLiteral("audio/flac");
    case SliceFormat::wavMono16k: return QStringLiteral("audio/wav");
    }
    return {};
}

QUrl GeminiClient::url(const QString& path) const
{
    // Encodes everything but slashes and unreserved characters, so a name from the service can't
    // open a query or fragment: "files/a?b" becomes "files/a%3Fb". The path has to bring its own
    // leading slash.
    const QUrl address = QUrl::fromEncoded(m_origin + QUrl::toPercentEncoding(path, "/"), QUrl::StrictMode);
    if (!address.isValid())
        //: %1 = the path of an API address ("/v1beta/files/abc")
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "bad address %1").arg(path));
    return address;
}

// Puts the API key on every request built here. The transfer in exchangeUpload() is built by hand
// for that reason.
HTTPRequest GeminiClient::request(const QString& method, const QUrl& url, double timeout) const
{
    HTTPRequest request;
    request.method = method;
    request.url = url;
    request.headers.insert(kKeyHeader, m_apiKey);
    request.timeout = timeout;
    return request;
}

GeminiClient::UploadedFile GeminiClient::upload(const QString& audio, const QString& displayName) const
{
    const QFileInfo info(audio);
    // A missing file is reported before anything is sent.
    if (!info.exists())
        throw FileError(FileError::Operation::read, audio, ENOENT);
    const QJsonObject file{
        {QStringLiteral("display_name"), Graphemes::prefix(displayName, kLongestDisplayName).toString()}};
    const QByteArray startBody = JSONWriter::write(QJsonObject{{QStringLiteral("file"), file}}, {.escapeSlashes = true});
    // An attempt covers both requests of the upload, so a retry asks for a new upload address and
    // sends the file from its beginning. The size and the start body are worked out once and
    // shared by all attempts.
    return m_http.withRetries(QStringLiteral("Uploading the audio"),
                              [&] { return exchangeUpload(audio, info.size(), startBody); });
}

// Announces the file's size and type, gets an upload address in a response header, then sends the
// bytes there. The answer to the second request describes the file.
GeminiClient::UploadedFile GeminiClient::exchangeUpload(const QString& audio, qint64 size,
                                                        const QByteArray& startBody) const
{
    HTTPRequest start = request(QStringLiteral("POST"), url(kUploadPath), kShortTimeout);
    start.headers.insert(kUploadProtocolHeader, QStringLiteral("resumable"));
    start.headers.insert(kUploadCommandHeader, kStartCommand);
    start.headers.insert(kUploadLengthHeader, QString::number(size));
    start.headers.insert(kUploadTypeHeader, m_mimeType);
    start.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    start.body = HTTPRequest::Body::fromData(startBody);
    const std::optional<QString> address = m_http.send(start).header(kUploadURLHeader);
    // A missing header gives an empty URL and a malformed one an invalid URL; both end in the same
    // error, before any audio is sent.
    const QUrl uploadURL = address ? QUrl(*address, QUrl::StrictMode) : QUrl();
    if (uploadURL.isEmpty() || !uploadURL.isValid())
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the Files API didn't return an upload address"));

    // The upload address alone authorizes the transfer: the key stays off it.
    HTTPRequest transfer;
    transfer.method = QStringLiteral("POST");
    transfer.url = uploadURL;
    // Offset 0 together with the finishing command sends the whole file in one request.
    transfer.headers.insert(kUploadOffsetHeader, QStringLiteral("0"));
    transfer.headers.insert(kUploadCommandHeader, kFinishCommand);
    transfer.body = HTTPRequest::Body::fromFile(audio);
    transfer.timeout = kTransferTimeout;
    return decodeFile(m_http.send(transfer).body);
}

// Reads the answers of both the upload and readFile(). Only the name is required; a missing uri or
// state is left for waitUntilActive() to judge.
GeminiClient::UploadedFile GeminiClient::decodeFile(const QByteArray& body)
{
    // Read leniently: a member of another kind counts as missing.
    const std::optional<JSONRecord> top = JSONRecord::parseLeniently(body);
    if (!top)
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the Files API's answer isn't JSON"));
    // Takes the resource from inside "file" or, without that member, from the top level: {"file":
    // {"name": "files/abc"}} and {"name": "files/abc"} give the same name.
    const JSONRecord resource = top->record(QStringLiteral("file")).value_or(*top);
    UploadedFile file;
    file.name = resource.string(QStringLiteral("name")).value_or(QString());
    // Without a name the file could be neither checked nor deleted later.
    if (file.name.isEmpty())
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the Files API didn't name the uploaded file"));
    file.uri = resource.string(QStringLiteral("uri"));
    file.state = resource.string(QStringLiteral("state"));
    if (const std::optional<JSONRecord> error = resource.record(QStringLiteral("error"))) {
        if (const std::optional<QString> failure = error->string(QStringLiteral("message")))
            file.failure = HTTPFailure::serviceWords(*failure);
    }
    return file;
}

GeminiClient::UploadedFile GeminiClient::readFile(const QString& name) const
{
    return decodeFile(m_http.send(request(QStringLiteral("GET"), url(kVersionPath + name), kShortTimeout)).body);
}

// Returns at once for a file that isn't processing, provided it hasn't failed and has an address.
// A missing state counts as finished.
GeminiClient::UploadedFile GeminiClient::waitUntilActive(UploadedFile file) const
{
    const double maxWait = m_http.pacing().maxWait;
    const QDateTime deadline = deadlineAfter(*m_clock, maxWait);
    for (int n = 0; file.state == kProcessing; ++n) {
        // Tested before each pause, so a file found ready by the last check is accepted even if
        // the deadline has passed meanwhile.
        if (m_clock->now() >= deadline)
            //: %1 = whole minutes
            throw GeminiClientFailures::transcriptionFailed(QCoreApplication::translate("Gemini", "the uploaded audio was still being processed after %1 minutes")
                             .arg(wholeMinutes(maxWait)));
        m_http.pause(n);
        // Each check replaces the whole record, so the state, address and failure tested below
        // come from the latest answer.
        file = m_http.withRetries(QStringLiteral("Checking the uploaded audio"), [&] { return readFile(file.name); });
    }
    if (file.state == kFailed)
        //: %1 = Gemini's reason, or "no reason given"
        throw GeminiClientFailures::transcriptionFailed(QCoreApplication::translate("Gemini", "Gemini couldn't process the uploaded audio (%1)")
                         .arg(file.failure.value_or(QCoreApplication::translate("Gemini", "no reason given"))));
    // Tested only now, so an address missing while the file is processing does no harm.
    if (!file.uri)
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the uploaded file has no address"));
    return file;
}

// Posts the interaction and, if the answer says it is still running, polls it by its id until it
// ends or the wait runs out.
SliceTranscription GeminiClient::transcribe(const UploadedFile& file, const TranscriptionOptions& options) const
{
    if (!file.uri)
        throw GeminiClientFailures::unexpected(QCoreApplication::translate("Gemini", "the uploaded file has no address"));
    // Encoded once, so every attempt posts the same bytes.
    const QByteArray body = InteractionRequest(*file.uri, m_mimeType, options).encoded();
    GeminiInteraction interaction = m_http.withRetries(QStringLiteral("Transcribing"), [&] {
        HTTPRequest post = request(QStringLiteral("POST"), url(kInteractionsPath), kInteractionTimeout);
        post.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        post.body = HTTPRequest::Body::fromData(body);
        // Decoded inside the attempt, so an answer that can't be read passes through the same
        // retry handling as a failed request.
        return GeminiInteraction::decode(m_http.send(post).body);
    });

    const double maxWait = m_http.pacing().maxWait;
    // Starts after the post has been answered, so the time spent on that request isn't taken from
    // the polling.
    const QDateTime deadline = deadlineAfter(*m_clock, maxWait);
    for (int n = 0; interaction.isRunning(); ++n) {
        // Read anew each round because every check replaces the interaction, so each running
        // answer must carry an id.
        const QString id = interaction.id.value_or(QString());
        if (id.isEmpty())
            throw GeminiClientFailures::unexpected(
                QCoreApplication::translate("Gemini", "the transcription isn't finished and has no id to check it with"));
        if (m_clock->now() > deadline)
            //: %1 = whole minutes
            throw GeminiClientFailures::transcriptionFailed(QCoreApplication::translate("Gemini", "still not finished after %1 minutes").arg(wholeMinutes(maxWait)));
        m_http.pause(n);
        // The bare id "abc" and "interactions/abc" both lead to /v1beta/interactions/abc.
        const QUrl address = url(kVersionPath + interactionPath(id));
        interaction = m_http.withRetries(QStringLiteral("Checking the transcription"), [&] {
            return GeminiInteraction::decode(m_http.send(request(QStringLiteral("GET"), address, kShortTimeout)).body);
        });
    }

    // An incomplete transcript would leave a silent hole in the recording's text.
    if (interaction.isIncomplete()) {
        // A missing status leaves the brackets in the message empty. The warning is logged before
        // the throw, so the log shows it whatever the caller does with the error.
        const QString status = interaction.status.value_or(QString());
        if (m_log)
            m_log(ActivityEntry::Level::warning, QStringLiteral("Gemini flagged the transcript of this part as incomplete"),
                  QStringLiteral("status: ") + status);
        //: %1 = Gemini's status of the interaction ("incomplete")
        throw GeminiClientFailures::transcriptionFailed(QCoreApplication::translate("Gemini", "the transcript of this part came back incomplete (status: %1)")
                         .arg(status));
    }
    // Any interaction that is neither running nor incomplete gets here, and transcription()
    // decides what it yields.
    return interaction.transcription();
}

// Makes a single attempt and turns a failure into a warning, so a failed clean-up doesn't cost the
// caller a finished transcript.
void GeminiClient::deleteFile(const QString& name) const
{
    std::optional<QString> failure;
    try {
        m_http.send(request(QStringLiteral("DELETE"), url(kVersionPath + name), kShortTimeout));
    } catch (const AppError& error) {
        // An AppError has a text meant for the user; other standard exceptions only offer what().
        failure = error.localizedDescription();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    // Without a log the failure is dropped.
    if (failure && m_log)
        m_log(ActivityEntry::Level::warning, QStringLiteral("Couldn't delete the uploaded audio ") + name, failure);
}

} // namespace pm
