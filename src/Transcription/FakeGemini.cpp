/*
 * Answers HTTP requests as a scripted speech service would, keeping a record of them. answer notes
 * each request and its key, then route picks a handler by host, method and path. An upload's
 * number runs through the whole exchange: startUpload puts it in the address, receiveUpload finds
 * the declared size by it and names the file after it, and partNamed reads it back from the file's
 * uri to choose the scripted answer. The mutex is taken briefly for each access to the record, so
 * requests can overlap.
 */
#include "Transcription/FakeGemini.h"

#include "Foundation/JSONWriter.h"
#include "Foundation/NumberParsing.h"
#include "Network/RequestHeader.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Transcription/GeminiAPI.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <limits>

namespace pm {

using namespace GeminiAPI;

namespace {

constexpr int kGeminiHangMilliseconds = 60000;
const QString kFilesPath = QStringLiteral("/v1beta/files/");
const QString kJobPath = QStringLiteral("/v1beta/interactions/job-");

QByteArray encoded(const QJsonObject& object)
{
    return JSONWriter::write(object, {.escapeSlashes = true});
}

HTTPResponse json(const QByteArray& body)
{
    return {200, {{QStringLiteral("content-type"), QStringLiteral("application/json")}}, body};
}

QString statusName(int status)
{
    switch (status) {
    case 400: return QStringLiteral("INVALID_ARGUMENT");
    case 401: return QStringLiteral("UNAUTHENTICATED");
    case 403: return QStringLiteral("PERMISSION_DENIED");
    case 404: return QStringLiteral("NOT_FOUND");
    case 429: return QStringLiteral("RESOURCE_EXHAUSTED");
    case 500: return QStringLiteral("INTERNAL");
    case 503: return QStringLiteral("UNAVAILABLE");
    default: return QStringLiteral("UNKNOWN");
    }
}

// A decimal number, 0 when the text isn't one.
int number(QStringView text)
{
    // Negative numbers and those beyond int give 0 too, which startUpload never hands out as it
    // counts from 1.
    const std::optional<qint64> value = NumberParsing::parseInteger(text);
    return value && *value >= 0 && *value <= std::numeric_limits<int>::max() ? int(*value) : 0;
}

// The part an interaction request names: the number after the last "-" of its audio's uri.
std::optional<int> partNamed(const HTTPRequest& request)
{
    // transcribe reads the body's bytes without a check of its own and relies on this one.
    if (!request.body || request.body->kind != HTTPRequest::Body::Kind::data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(request.body->data);
    const QJsonValue input = document.object().value(QStringLiteral("input"));
    // Qt's JSON getters yield an undefined value or an empty object for what is absent, even for
    // the first element of an empty array, so the whole chain can run before the one check below.
    const QJsonValue first = input.toArray().first();
    const QJsonValue uri = first.toObject().value(QStringLiteral("uri"));
    if (!document.isObject() || !input.isArray() || !first.isObject() || !uri.isString())
        return std::nullopt;
    // A uri ending in "files/part-12" gives 12. With no pieces at all, value(-1) is an empty
    // string, not an access out of range.
    const QStringList pieces = uri.toString().split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const std::optional<qint64> part = NumberParsing::parseInteger(pieces.value(pieces.size() - 1));
    if (!part || *part < 0 || *part > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*part);
}

// What the fake learns of an uploaded audio file; nothing when it isn't audio.
std::optional<FakeGemini::Upload> probe(const QString& path)
{
    try {
        const AudioFile audio = AudioFile::open(path);
        FakeGemini::Upload upload;
        upload.duration = audio.sampleRate() > 0 ? double(audio.frameCount()) / audio.sampleRate() : 0;
        upload.isMono16kAAC =
            audio.channels() == 1 && audio.sampleRate() == 16000 && audio.format() == AudioFile::Format::aac;
        return upload;
    } catch (const AudioFileError&) {
        // receiveUpload turns this into a 400 answer.
        return std::nullopt;
    }
}

} // namespace

QString FakeGemini::Upload::description() const
{
    return QString::asprintf("%.2f s", duration) + (isMono16kAAC ? QString() : QStringLiteral(" (wrong format)"))
        + (sizeMatches ? QString() : QStringLiteral(" (wrong size)"));
}

FakeGemini::FakeGemini(QString key, QMap<int, QByteArray> answers, Behavior behavior, QUrl apiOrigin,
                       QUrl uploadOrigin)
    : m_key(std::move(key))
    , m_answers(std::move(answers))
    , m_behavior(std::move(behavior))
    , m_apiOrigin(std::move(apiOrigin))
    , m_uploadOrigin(std::move(uploadOrigin))
{
}

FakeGemini::State FakeGemini::state() const
{
    // The copy is made under the lock, so the caller gets a consistent snapshot that later
    // requests don't change.
    std::lock_guard lock(m_mutex);
    return m_state;
}

int FakeGemini::transcriptionAttempts(int part) const
{
    std::lock_guard lock(m_mutex);
    // value gives 0 for a part not yet requested, without adding an entry.
    return m_state.attempts.value(part);
}

HTTPResponse FakeGemini::error(int status, const QString& message, const std::optional<QString>& reason,
                               const std::optional<QString>& retryDelay)
{
    QJsonArray details;
    if (reason)
        details.append(QJsonObject{{QStringLiteral("@type"), QStringLiteral("type.googleapis.com/google.rpc.ErrorInfo")},
                                   {QStringLiteral("reason"), *reason}});
    if (retryDelay)
        details.append(QJsonObject{{QStringLiteral("@type"), QStringLiteral("type.googleapis.com/google.rpc.RetryInfo")},
                                   {QStringLiteral("retryDelay"), *retryDelay}});
    const QJsonObject inside{{QStringLiteral("code"), status},
                             {QStringLiteral("message"), message},
                             {QStringLiteral("status"), statusName(status)},
                             {QStringLiteral("details"), details}};
    HTTPResponse response = json(encoded(QJsonObject{{QStringLiteral("error"), inside}}));
    // json always sets 200, so the real status has to be put in afterwards.
    response.status = status;
    return response;
}

QByteArray FakeGemini::file(const QString& name, const QString& state) const
{
    return encoded(resource(name, state));
}

QJsonObject FakeGemini::resource(const QString& name, const QString& state) const
{
    // The uri ends in the file's name and so in its number, which partNamed depends on.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("uri"), m_apiOrigin.toString() + kVersionPath + name},
            {QStringLiteral("mimeType"), QStringLiteral("audio/m4a")},
            {QStringLiteral("state"), state}};
}

FakeGemini::Answer FakeGemini::answer(const HTTPRequest& request)
{
    // A key problem is only recorded; the request is still answered as usual, so a check has to
    // look at keyProblems to notice it.
    checkKey(request);
    return route(request);
}

void FakeGemini::checkKey(const HTTPRequest& request)
{
    const std::optional<QString> sent = requestHeader(request, kKeyHeader);
    const bool toAPI = request.url.host() == m_apiOrigin.host();
    // The API host must get exactly the key, a missing one counting as wrong; any other host must
    // get no key header at all, not even the right key.
    const bool problem = toAPI ? sent != m_key : sent.has_value();
    std::lock_guard lock(m_mutex);
    m_state.requests.append(request);
    if (problem)
        m_state.keyProblems.append(request.method + QLatin1Char(' ') + request.url.toString());
}

FakeGemini::Answer FakeGemini::route(const HTTPRequest& request)
{
    const QString path = request.url.path();
    const QString& method = request.method;
    // Tested first and by host alone, whatever the method or path. Were both origins on one host,
    // API requests would end up here as well.
    if (request.url.host() == m_uploadOrigin.host())
        return receiveUpload(request);
    if (method == QLatin1String("POST") && path == QLatin1String(kUploadPath))
        return startUpload(request);
    // Any file name is reported as ready, uploaded or not, so a file first described as processing
    // is done at its first poll.
    if (method == QLatin1String("GET") && path.startsWith(kFilesPath))
        return {json(file(path.mid(QLatin1String(kVersionPath).size()), QStringLiteral("ACTIVE")))};
    if (method == QLatin1String("DELETE") && path.startsWith(kFilesPath)) {
        std::lock_guard lock(m_mutex);
        // Only noted: a later GET of the same file still finds it.
        m_state.deleted.append(path.mid(QLatin1String(kVersionPath).size()));
        return {json("{}")};
    }
    if (method == QLatin1String("POST") && path == QLatin1String(kInteractionsPath))
        return transcribe(request);
    if (method == QLatin1String("GET") && path.startsWith(kJobPath)) {
        // "job-2" asks for the answer of part 2. A part without one gets 404 here, whereas
        // interaction itself would say 400.
        const int part = number(QStringView(path).mid(kJobPath.size()));
        return m_answers.contains(part) ? interaction(part) : Answer{error(404, QStringLiteral("No such interaction"))};
    }
    return {error(404, QStringLiteral("Not found: ") + method + QLatin1Char(' ') + path)};
}

FakeGemini::Answer FakeGemini::startUpload(const HTTPRequest& request)
{
    int upload = 0;
    {
        std::lock_guard lock(m_mutex);
        // Counting and inserting under one lock gives simultaneous starts that declare their sizes
        // different numbers.
        upload = int(m_state.declaredSizes.size()) + 1;
        if (const std::optional<QString> size = requestHeader(request, kUploadLengthHeader))
            m_state.declaredSizes.insert(upload, *size);
    }
    const QString address = m_uploadOrigin.toString() + QStringLiteral("/uploads/") + QString::number(upload);
    return {HTTPResponse{200, {{QString::fromLatin1(kUploadURLHeader), address}}, {}}};
}

FakeGemini::Answer FakeGemini::receiveUpload(const HTTPRequest& request)
{
    const int upload = number(request.url.path().section(QLatin1Char('/'), -1));
    const Answer bad{error(400, QStringLiteral("Bad upload"))};
    // The audio has to come whole in one request: offset 0 together with the finish command. A
    // missing header compares unequal and is refused too.
    if (requestHeader(request, kUploadCommandHeader) != QLatin1String(kFinishCommand)
        || requestHeader(request, kUploadOffsetHeader) != QLatin1String("0") || !request.body)
        return bad;

    // Bytes that came over the wire are put in a file, as the audio is read from one.
    QTemporaryFile received(QDir(QDir::tempPath()).filePath(QStringLiteral("FakeGemini-upload-XXXXXX")));
    QString path = request.body->file;
    qint64 size = QFileInfo::exists(path) ? QFileInfo(path).size() : -1;
    if (request.body->kind == HTTPRequest::Body::Kind::data) {
        // The flush matters because probe opens the file anew by its name and would miss bytes
        // still buffered. The temporary file lasts until this method returns, so probing must
        // happen before that.
        if (!received.open() || received.write(request.body->data) != request.body->data.size() || !received.flush())
            return bad;
        path = received.fileName();
        size = request.body->data.size();
    }
    // Done before the lock is taken, so reading the audio doesn't hold up other requests.
    std::optional<Upload> probed = probe(path);
    if (!probed)
        return bad;

    {
        std::lock_guard lock(m_mutex);
        const std::optional<QString> declared =
            m_state.declaredSizes.contains(upload) ? std::optional(m_state.declaredSizes.value(upload)) : std::nullopt;
        // Compared as text, so a declared "01024" doesn't match 1024 bytes; an undeclared size
        // never matches.
        probed->sizeMatches = declared == QString::number(size);
        m_state.uploads.append(*probed);
    }
    const bool processing = m_behavior.processingFirst && upload == 1;
    // Upload 3 becomes "files/part-3" and later gets answer 3, so uploads must be started in the
    // order of the parts.
    const QString name = QStringLiteral("files/part-") + QString::number(upload);
    const QString state = processing ? QStringLiteral("PROCESSING") : QStringLiteral("ACTIVE");
    return {json(encoded(QJsonObject{{QStringLiteral("file"), resource(name, state)}}))};
}

FakeGemini::Answer FakeGemini::transcribe(const HTTPRequest& request)
{
    const std::optional<int> part = partNamed(request);
    if (!part)
        return {error(400, QStringLiteral("Bad transcription request"))};
    int attempt = 0;
    {
        std::lock_guard lock(m_mutex);
        m_state.transcriptionBodies.append(request.body->data);
        // A new part starts from 0, so its first request is attempt 1. The number is taken under
        // the lock, as concurrent requests for one part must not both count as the first.
        attempt = ++m_state.attempts[*part];
    }
    // The order of these cases decides when a part is in several: hanging wins on every attempt,
    // then 503 before 429. A second attempt passes both of those and goes on to the pending check.
    if (m_behavior.hanging == *part)
        return {error(500, QStringLiteral("Still hanging")), kGeminiHangMilliseconds};
    if (attempt == 1 && m_behavior.failingFirstAttempt.contains(*part))
        return {error(503, QStringLiteral("The model is overloaded"))};
    if (attempt == 1 && m_behavior.rateLimitedFirstAttempt.contains(*part))
        return {error(429, QStringLiteral("Resource has been exhausted"))};
    // Every request for such a part gets only a job id; "interactions/job-2" is then polled
    // through route, which gives the scripted answer.
    if (m_behavior.pending.contains(*part))
        return {json(encoded(QJsonObject{{QStringLiteral("id"), QStringLiteral("interactions/job-%1").arg(*part)},
                                         {QStringLiteral("status"), QStringLiteral("in_progress")}}))};
    return interaction(*part);
}

FakeGemini::Answer FakeGemini::interaction(int part) const
{
    if (!m_answers.contains(part))
        return {error(400, QStringLiteral("No answer for part ") + QString::number(part))};
    // The scripted bytes go out unchanged and without a content type, so a script can hold a
    // malformed answer as well.
    return {HTTPResponse{200, {}, m_answers.value(part)}};
}

} // namespace pm
