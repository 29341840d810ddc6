/*
 * Answers a transcription request from start to finish on the calling thread: send() decodes the
 * JSON and its base64 audio, writes the audio to a temporary file to measure it, records the
 * request, then returns a refusal or a scripted answer. record() counts the request as under way,
 * and from there every normal return or cancelled wait must lower m_state.now again. All waits
 * sleep on the one condition variable m_stopped, which both stop() and each newly recorded request
 * wake. The waiting helpers lock m_mutex themselves, so they must be called without it.
 */
#include "Transcription/FakeOpenRouter.h"

#include "Foundation/Cancellation.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/UUIDText.h"
#include "Models/OpenRouterAPI.h"
#include "Network/RequestHeader.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Transcription/ClockRecording.h"
#include "Transcription/ScriptedSpeech.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

constexpr int kOpenRouterHangMilliseconds = 600000;
constexpr int kLongestWait = 10000;  // milliseconds a held answer waits for its condition at most
constexpr double kSameStart = 0.05;  // seconds between two readings of one part's start
constexpr double kBlock = 25;  // seconds of the call in which a part numbers its speakers alike
constexpr double kWordStep = 0.35;  // seconds from one word to the next
// Seconds a segment is said to last, however long its text is.
constexpr double kSegmentLength = 2;
constexpr double kCostPerSecond = 0.0001;

bool asksForWordTimes(const QJsonObject& fields)
{
    const QJsonValue granularities = fields.value(QStringLiteral("timestamp_granularities"));
    return granularities.isArray() && granularities.toArray().contains(QStringLiteral("word"));
}

// The format becomes the received file's extension: ASCII letters and digits only, as the
// service's formats are named, so that no format can cut or leave the file's name.
bool isFormatName(const QString& format)
{
    return !format.isEmpty() && std::all_of(format.cbegin(), format.cend(), [](QChar c) {
        return c.unicode() < 0x80 && c.isLetterOrNumber();
    });
}

// What readRequest() takes out of a request. The audio bytes are kept apart from the fields, which
// go into the recorded state without them.
struct Received {
    QJsonObject fields;
    QString format;
    QByteArray audio;
};

std::optional<Received> readRequest(const HTTPRequest& request, const QString& address)
{
    if (request.method != QLatin1String("POST") || request.url.toString() != address || !request.body
        || request.body->kind != HTTPRequest::Body::Kind::data)
        return std::nullopt;
    // Broken JSON gives a null document whose lookups yield undefined values, so one test below
    // covers it together with missing or mistyped members. A format that isn't a string reads as
    // empty and fails isFormatName().
    const QJsonDocument document = QJsonDocument::fromJson(request.body->data);
    const QJsonValue input = document.object().value(QStringLiteral("input_audio"));
    const QJsonValue data = input.toObject().value(QStringLiteral("data"));
    const QJsonValue format = input.toObject().value(QStringLiteral("format"));
    if (!document.isObject() || !input.isObject() || !data.isString() || !isFormatName(format.toString()))
        return std::nullopt;
    // Without the abort option Qt skips characters outside the alphabet, and damaged base64 would
    // pass as shorter audio.
    const QByteArray::FromBase64Result audio =
        QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!audio)
        return std::nullopt;
    QJsonObject fields = document.object();
    // Replaces the whole input_audio object, so the recorded fields keep the format but not the
    // encoded audio.
    fields.insert(QStringLiteral("input_audio"), QJsonObject{{QStringLiteral("format"), format}});
    return Received{fields, format.toString(), *audio};
}

} // namespace

FakeOpenRouter::FakeOpenRouter(QString folder, Behavior behavior)
    : m_folder(std::move(folder))
    , m_behavior(std::move(behavior))
{
}

HTTPResponse FakeOpenRouter::error(int status, const QString& message)
{
    const QJsonObject inside{{QStringLiteral("code"), status}, {QStringLiteral("message"), message}};
    return {status,
            {{QStringLiteral("content-type"), QStringLiteral("application/json")}},
            JSONWriter::write(QJsonObject{{QStringLiteral("error"), inside}})};
}

FakeOpenRouter::State FakeOpenRouter::state() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void FakeOpenRouter::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
}

HTTPResponse FakeOpenRouter::send(const HTTPRequest& request)
{
    const std::optional<Received> received = readRequest(request, m_behavior.address);
    if (!received)
        return error(400, QStringLiteral("Bad request"));

    const QString path = QDir(m_folder).filePath(QStringLiteral("received-") + UUIDText::text(QUuid::createUuid())
                                                 + QLatin1Char('.') + received->format);
    // Declared before the QFile, so it runs after that is destroyed, and on every way out, a
    // thrown cancellation included.
    const auto removeReceived = qScopeGuard([&path] { QFile::remove(path); });
    QFile file(path);
    // write() may only fill a buffer; the flush brings out a full disk here, as a 500, rather than
    // later as unreadable audio.
    if (!file.open(QIODevice::WriteOnly) || file.write(received->audio) != received->audio.size() || !file.flush())
        return error(500, QStringLiteral("The audio couldn't be kept: ") + file.errorString());
    file.close();

    Sent sent;
    sent.fields = received->fields;
    sent.format = received->format;
    try {
        // Both readers open the file by its path, which is why it is closed first. Audio that
        // fails here is answered 400 before record(), so it appears neither in the requests nor in
        // the counts.
        const std::optional<double> start = ClockRecording::start(path);
        if (!start)
            return error(400, QStringLiteral("Unreadable audio"));
        const AudioFile audio = AudioFile::open(path);
        sent.audioStart = *start;
        sent.duration = double(audio.frameCount()) / audio.sampleRate();
        sent.isMono16k = audio.channels() == 1 && audio.sampleRate() == 16000;
        sent.isFLAC = audio.format() == AudioFile::Format::flac;
    } catch (const AudioFileError&) {
        return error(400, QStringLiteral("Unreadable audio"));
    }

    // From here the request counts as under way. A cancelled wait lowers the count before it
    // throws; every other path reaches the decrement at the end.
    record(sent, request);
    const std::optional<HTTPResponse> refused = refusal(sent);
    if (refused)
        holdRefusal(sent);
    HTTPResponse response = refused ? *refused : answered(sent);
    std::lock_guard lock(m_mutex);
    --m_state.now;
    return response;
}

// A wrong key or title is only noted as an issue; the request is still answered as the behaviour
// says.
void FakeOpenRouter::record(const Sent& sent, const HTTPRequest& request)
{
    const bool keyed = requestHeader(request, QStringLiteral("Authorization")) == QStringLiteral("Bearer ") + QLatin1String(kKey);
    const bool titled = requestHeader(request, QStringLiteral("X-OpenRouter-Title")) == QLatin1String("Parleyminder");
    std::lock_guard lock(m_mutex);
    m_state.requests.append(sent);
    if (!keyed)
        m_state.issues.append(QStringLiteral("no key"));
    if (!titled)
        m_state.issues.append(QStringLiteral("no title"));
    // The increment comes first, so the new request counts towards the peak: with now and most
    // both 2, they become 3.
    m_state.most = std::max(m_state.most, ++m_state.now);
    // Waits for a number of requests test now or most, which have just changed.
    m_stopped.notify_all();
}

// The first matching rule wins, in the order written. An empty result means the request is to be
// answered.
std::optional<HTTPResponse> FakeOpenRouter::refusal(const Sent& sent)
{
    if (m_behavior.zeroRetentionRefusal) {
        const QJsonObject inside{
            {QStringLiteral("code"), 404},
            {QStringLiteral("message"),
             QStringLiteral("No endpoints found matching your data policy (Zero data retention). Configure: ")
                 + OpenRouterAPI::privacyPage().toString()},
            {QStringLiteral("metadata"),
             QJsonObject{{QStringLiteral("failed_routing_step"), QStringLiteral("Filter by Data Policy")}}}};
        // error() supplies the status and the content type; its body is replaced because it has no
        // place for the metadata.
        HTTPResponse response = error(404, {});
        response.body = JSONWriter::write(QJsonObject{{QStringLiteral("error"), inside}});
        return response;
    }
    // When stop() or the time limit ends the hang, the checks below still apply, and the request
    // can even be answered normally.
    if (m_behavior.hangs)
        hold(kOpenRouterHangMilliseconds);
    if (m_behavior.refusedFormats.contains(sent.format))
        return error(400, QStringLiteral("Unsupported audio format: ") + sent.format);
    if (m_behavior.unexplainedFormats.contains(sent.format)
        || (m_behavior.unexplainedWordTimes && asksForWordTimes(sent.fields)))
        return error(400, QStringLiteral("Provider returned 400"));
    // QMap iterates in key order, so a request with several refused fields gets the message of the
    // alphabetically first one.
    for (auto it = m_behavior.refusedFields.begin(); it != m_behavior.refusedFields.end(); ++it) {
        if (sent.fields.contains(it.key()))
            return error(400, it.value());
    }
    // A part exactly as long as the limit is still answered.
    if (m_behavior.longestAudio && sent.duration > *m_behavior.longestAudio)
        return error(504, QStringLiteral("The operation was aborted due to timeout"));
    return std::nullopt;
}

void FakeOpenRouter::holdRefusal(const Sent& sent)
{
    // Waits for the other requests first, so the time of the held part starts only once they have
    // come or that wait has run out.
    waitUntilTogether(m_behavior.refusedTogether);
    // The start is measured from the audio, so it is compared with a tolerance: a held part of 30
    // matches a reading of 30.02 but not 30.1.
    if (m_behavior.heldPart && std::abs(sent.audioStart - *m_behavior.heldPart) < kSameStart)
        hold(kLongestWait);
}

HTTPResponse FakeOpenRouter::answered(const Sent& sent)
{
    waitUntilTogether(m_behavior.answeredTogether);
    if (m_behavior.outOfOrder) {
        waitUntilUnderWay(m_behavior.partsAtOnce);
        // The later a part starts, the shorter its hold: about 800 ms at 0 s and 400 ms at 50 s,
        // with a floor of 20 ms reached at 97.5 s.
        hold(int(std::max(0.02, 0.8 - 0.008 * sent.audioStart) * 1000));
    }
    const QByteArray body = JSONWriter::write(answer(sent.audioStart, sent.duration));
    // Noted after all the waiting, so the order shows when answers were finished, not when
    // requests came.
    std::lock_guard lock(m_mutex);
    m_state.order.append(sent.audioStart);
    return {200, {}, body};
}

void FakeOpenRouter::hold(int milliseconds)
{
    const std::stop_token cancel = Cancellation::current();
    std::unique_lock lock(m_mutex);
    // The predicate looks only at m_stopping, so the wake-ups sent for new requests don't end a
    // hold. After stop() it is true from the start and nothing waits. Running out of time is no
    // error.
    m_stopped.wait_for(lock, cancel, std::chrono::milliseconds(milliseconds), [this] { return m_stopping; });
    // Tested with the lock still held, which the count needs. A cancellation throws even if stop()
    // came as well.
    if (cancel.stop_requested()) {
        --m_state.now;
        throw CancellationError();
    }
}

void FakeOpenRouter::waitUntilUnderWay(int requests)
{
    // Parts are sent as each is encoded: on a busy machine the first could otherwise be answered
    // before the last was even sent, and the staggered answers would say nothing of the order.
    if (requests > 0)
        waitUntil([this, requests] { return m_state.now >= requests; });
}

void FakeOpenRouter::waitUntilTogether(int requests)
{
    // Tests the peak, which never falls, so requests that have already finished can't leave a late
    // one waiting. Zero turns the wait off.
    if (requests > 0)
        waitUntil([this, requests] { return m_state.most >= requests; });
}

void FakeOpenRouter::waitUntil(const std::function<bool()>& condition)
{
    const std::stop_token cancel = Cancellation::current();
    std::unique_lock lock(m_mutex);
    // The condition runs with m_mutex held: it may read m_state directly but must not lock.
    m_stopped.wait_for(lock, cancel, std::chrono::milliseconds(kLongestWait),
                       [this, &condition] { return m_stopping || condition(); });
    if (cancel.stop_requested()) {
        --m_state.now;
        throw CancellationError();
    }
}

QJsonObject FakeOpenRouter::answer(double from, double duration) const
{
    // Parts that start in the same 25 seconds share a block: 0 and 24 give block 0, 30 gives block
    // 1.
    const int block = int(std::floor(from / kBlock));
    QStringList texts;
    QJsonArray words;
    QJsonArray segments;
    for (const ScriptedSpeech::DialogLine& line : ScriptedSpeech::dialog()) {
        // A line belongs to the part in which it starts, even if it runs past the end. Both bounds
        // are shifted by the same 0.01 s, so where one part ends and the next begins, a line on
        // the boundary falls into just one: with parts of 25 s, a line at 25 goes to the second.
        if (line.start < from - 0.01 || line.start >= from + duration - 0.01)
            continue;
        // Rotates the numbers from block to block, so a number means the same speaker only within
        // a block: A is 0 in block 0 and 1 in block 1, where C becomes 0.
        const int speaker = (block % 3 + (line.who.unicode() - u'A')) % 3;
        // Times in an answer count from the start of the part: a line at 31 s in a part from 30 s
        // starts at 1.
        const double local = line.start - from;
        const QString& text = line.text;
        segments.append(QJsonObject{{QStringLiteral("id"), segments.size()},
                                    {QStringLiteral("start"), local},
                                    {QStringLiteral("end"), local + kSegmentLength},
                                    {QStringLiteral("text"), QLatin1Char(' ') + text},
                                    {QStringLiteral("speaker"), speaker}});
        for (const TranscribedWord& word : ScriptedSpeech::words(text, local, kWordStep, true, std::nullopt)) {
            words.append(QJsonObject{{QStringLiteral("word"), word.text},
                                     {QStringLiteral("start"), *word.start},
                                     {QStringLiteral("end"), *word.end},
                                     {QStringLiteral("speaker"), speaker}});
        }
        texts.append(text);
    }
    // Every answer shape carries the usage; 20 seconds cost 0.002.
    QJsonObject body{{QStringLiteral("usage"), QJsonObject{{QStringLiteral("seconds"), duration},
                                                           {QStringLiteral("cost"), duration * kCostPerSecond}}}};
    // The behaviour picks the shape, whatever the request asked for. Only the plain text keeps one
    // line per scripted line; the others join them with spaces.
    switch (m_behavior.answer) {
    case Answer::words:
        body.insert(QStringLiteral("text"), texts.join(QLatin1Char(' ')));
        body.insert(QStringLiteral("words"), words);
        break;
    case Answer::segments:
        body.insert(QStringLiteral("text"), texts.join(QLatin1Char(' ')));
        body.insert(QStringLiteral("segments"), segments);
        break;
    case Answer::text:
        body.insert(QStringLiteral("text"), texts.join(QLatin1Char('\n')));
        break;
    }
    return body;
}

} // namespace pm
