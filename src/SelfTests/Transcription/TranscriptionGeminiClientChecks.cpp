/*
 * Checks how Gemini's client gets from an uploaded file to a transcription: the request it sends,
 * polling, refusals and retries. Each case puts a client on a mock transport whose handler picks
 * the answer from the request or its index, counted from 0. The transport keeps the requests, so
 * their number tells a retried failure from a final one. checkClient covers the request and
 * polling, then calls the refusal, retry and upload checks in turn.
 */
#include "SelfTests/Transcription/TranscriptionGeminiClientChecks.h"

#include "Core/AppInfo.h"
#include "Foundation/URLError.h"
#include "Network/HTTPPacing.h"
#include "Network/MockTransport.h"
#include "Network/NotHTTPResponse.h"
#include "Network/RequestHeader.h"
#include "SelfTests/Transcription/TranscriptionGeminiUploadChecks.h"
#include "Transcription/FakeGemini.h"
#include "Transcription/GeminiClient.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace pm {

namespace {

const QString kGeminiModel = QStringLiteral("gemini-3.5-transcribe");

QString geminiAddress(const QString& path)
{
    return QLatin1String(AppInfo::kGeminiOrigin) + path;
}

// Already ACTIVE, so a run starts by creating the interaction and the request counts below include
// no upload or wait for the file.
GeminiClient::UploadedFile clientFile()
{
    return {QStringLiteral("files/abc"), geminiAddress(QStringLiteral("/v1beta/files/abc")), QStringLiteral("ACTIVE"),
            std::nullopt};
}

// Diarization and word times go on and off together. An empty language list asks for automatic
// detection.
TranscriptionOptions clientOptions(const QStringList& languages = {}, bool annotated = true)
{
    TranscriptionOptions options;
    options.model = {Route::gemini, kGeminiModel};
    options.languageCodes = languages;
    options.diarization = annotated;
    options.wordTimestamps = annotated;
    return options;
}

HTTPResponse example()
{
    return MockTransport::response(200, TranscriptionChecks::exampleAnswer());
}

// Holds an id and a status but no steps, so the text can only come from a later poll.
HTTPResponse pendingAnswer(const QString& id, const QString& status)
{
    const QJsonObject object{{QStringLiteral("id"), id}, {QStringLiteral("status"), status}};
    return MockTransport::response(200, QJsonDocument(object).toJson(QJsonDocument::Compact),
                                   {{QStringLiteral("content-type"), QStringLiteral("application/json")}});
}

// The answer suggests retrying after 0.01 s, far less than the 0.5 s set in the timed check, which
// can therefore tell whose delay the client followed.
HTTPResponse rateLimitAnswer()
{
    return FakeGemini::error(429, QStringLiteral("Resource has been exhausted"), std::nullopt, QStringLiteral("0.01s"));
}

// One transcription of the file on a fresh client over the transport, as a task waited for.
struct ClientRun {
    std::shared_ptr<MockTransport> transport;
    std::shared_ptr<Recorder<LogLine>> log = std::make_shared<Recorder<LogLine>>();
    WaitOutcome<SliceTranscription> outcome;

    // The value is read only after success, since a failed outcome carries an error instead.
    bool answered(const QString& text) const { return outcome.succeeded() && outcome.value->text == text; }
    QString requestURL(qsizetype index) const
    {
        const QList<HTTPRequest> sent = transport->requests();
        return index < sent.size() ? sent[index].url.toString() : QString();
    }
    QString lastPath() const
    {
        // Empty when nothing was sent, which matches no expected path, so the check fails without
        // reading from an empty list.
        const QList<HTTPRequest> sent = transport->requests();
        return sent.isEmpty() ? QString() : sent.last().url.path();
    }
};

ClientRun transcribeOn(MockTransport::Handler handler, const TranscriptionOptions& options = clientOptions())
{
    ClientRun run;
    run.transport = std::make_shared<MockTransport>(std::move(handler));
    const std::shared_ptr<GeminiClient> client = TranscriptionChecks::client(run.transport, run.log);
    // The lambda holds its own client and options because after a timeout the work goes on by
    // itself, when this function's locals are gone.
    run.outcome = TranscriptionChecks::waitFor(TranscriptionChecks::kTimeout,
                                               [client, options] { return client->transcribe(clientFile(), options); });
    return run;
}

// Gives an empty object when nothing was sent or the request had no body; lookups in it are then
// undefined and fail the comparisons.
QJsonObject firstBody(const ClientRun& run)
{
    const QList<HTTPRequest> sent = run.transport->requests();
    if (sent.isEmpty() || !sent.first().body)
        return {};
    return QJsonDocument::fromJson(sent.first().body->data).object();
}

QJsonObject transcriptionConfig(const QJsonObject& body)
{
    // A missing level turns into an empty object on the way down, so a request without the
    // configuration gives an empty one rather than an error.
    return body.value(QStringLiteral("generation_config")).toObject().value(QStringLiteral("transcription_config")).toObject();
}

// Gives the sentence a user would read, where describe names the case: a 401 is "invalidAPIKey"
// there and advice to paste another key here.
QString userText(const WaitOutcome<SliceTranscription>& outcome)
{
    if (outcome.succeeded())
        return QStringLiteral("success");
    try {
        // Rethrowing is the way to reach the exception behind the pointer; one not derived from
        // std::exception would leave this function.
        std::rethrow_exception(outcome.error);
    } catch (const std::exception& error) {
        return AppError::description(error);
    }
}

bool loggedWarning(const QList<LogLine>& lines, const std::function<bool(const QString&)>& matches)
{
    // The level and the text have to match on the same line; a warning and a matching message on
    // separate lines don't count.
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == ActivityEntry::Level::warning && matches(line.message);
    });
}

} // namespace

void TranscriptionGeminiClientChecks::checkClient()
{
    // Polling: an unfinished interaction is asked for again until it ends.
    const ClientRun polled = transcribeOn([](const HTTPRequest& request, int) {
        // The method tells the two steps apart: POST creates the interaction, and whatever follows
        // is taken for a poll and gets the finished answer.
        return request.method == QLatin1String("POST")
            ? pendingAnswer(QStringLiteral("interactions/abc"), QStringLiteral("in_progress"))
            : example();
    });
    // The other form of an unfinished answer: the status is queued, and the id lacks the
    // "interactions/" prefix, so the client has to supply that part of the path.
    const ClientRun bare = transcribeOn([](const HTTPRequest& request, int) {
        return request.method == QLatin1String("POST") ? pendingAnswer(QStringLiteral("v1_ChdXS0l4"), QStringLiteral("queued"))
                                                       : example();
    });
    check(polled.answered(QStringLiteral("Hello world")), QStringLiteral("in_progress, then completed on GET"));
    const QString pollURL = polled.requestURL(polled.transport->count() - 1);
    // This id already holds the prefix, so adding it regardless would poll
    // /v1beta/interactions/interactions/abc.
    check(pollURL == geminiAddress(QStringLiteral("/v1beta/interactions/abc")),
           QStringLiteral("polls GET /v1beta/interactions/abc"), [&] { return pollURL; });
    check(bare.lastPath() == QLatin1String("/v1beta/interactions/v1_ChdXS0l4"),
           QStringLiteral("a bare id is polled under /interactions/"));

    // What the request that creates the interaction carries.
    const QJsonObject body = firstBody(polled);
    // With no input list, first() gives an undefined value and this an empty object, so the
    // comparisons below fail rather than crash.
    const QJsonObject audio = body.value(QStringLiteral("input")).toArray().first().toObject();
    // The uri has to be the file's full address, not its short name "files/abc".
    check(body.value(QStringLiteral("model")) == kGeminiModel && audio.value(QStringLiteral("type")) == QLatin1String("audio")
               && audio.value(QStringLiteral("uri")) == clientFile().uri.value_or(QString())
               && audio.value(QStringLiteral("mime_type")) == QLatin1String("audio/m4a"),
           QStringLiteral("request: model and audio input"));
    const QJsonObject config = transcriptionConfig(body);
    const QJsonObject mode = config.value(QStringLiteral("mode")).toObject();
    // An absent language_codes key alone would prove nothing, as an empty configuration lacks it
    // too; the mode's values, tested with it, show that the configuration was really sent.
    check(mode.value(QStringLiteral("type")) == QLatin1String("verbatim")
               && mode.value(QStringLiteral("diarization_mode")) == QLatin1String("speaker")
               && mode.value(QStringLiteral("timestamp_granularities")) == QJsonArray{QStringLiteral("word")}
               && !config.contains(QStringLiteral("language_codes")),
           QStringLiteral("request: verbatim mode with diarization and word timestamps, no language_codes for automatic detection"));
    const QList<HTTPRequest> sent = polled.transport->requests();
    check(!sent.isEmpty() && requestHeader(sent.first(), QStringLiteral("x-goog-api-key")) == key(),
           QStringLiteral("request: key in the x-goog-api-key header"));

    // The POST is answered with a completed interaction at once, so no poll follows; only the body
    // it carried matters here.
    const ClientRun languages =
        transcribeOn([](const HTTPRequest&, int) { return example(); }, clientOptions({QStringLiteral("fr-FR"), QStringLiteral("en-US")}, false));
    const QJsonObject languageConfig = transcriptionConfig(firstBody(languages));
    // The mode is compared as a whole object, so a leftover diarization or timestamp key fails
    // even with an empty value. Arrays compare in order, so the languages must keep the order they
    // were given in.
    check(languageConfig.value(QStringLiteral("language_codes")) == QJsonArray{QStringLiteral("fr-FR"), QStringLiteral("en-US")}
               && languageConfig.value(QStringLiteral("mode")).toObject() == QJsonObject{{QStringLiteral("type"), QStringLiteral("verbatim")}},
           QStringLiteral("request: language codes, and no diarization or timestamps when disabled"));

    checkClientRefusals();
    checkClientRetries();
    TranscriptionGeminiUploadChecks(*this).checkUpload();
}

// Failures that no retry mends.
void TranscriptionGeminiClientChecks::checkClientRefusals()
{
    // A plain 400 keeps its status and message, while the reason API_KEY_INVALID makes it an
    // invalid key. The row whose message speaks only of an invalid argument shows that the reason
    // decides, not the wording.
    const struct {
        QString what;
        HTTPResponse answer;
        QString expected;
    } refusals[] = {
        {QStringLiteral("400 with the server's message"), FakeGemini::error(400, QStringLiteral("Audio format not supported")),
         QStringLiteral("api(400, Audio format not supported)")},
        {QStringLiteral("401 is an invalid key"), FakeGemini::error(401, QStringLiteral("Unauthenticated")),
         QStringLiteral("invalidAPIKey")},
        {QStringLiteral("403 is an invalid key"), FakeGemini::error(403, QStringLiteral("Permission denied")),
         QStringLiteral("invalidAPIKey")},
        {QStringLiteral("400 API_KEY_INVALID is an invalid key"),
         FakeGemini::error(400, QStringLiteral("API key not valid. Please pass a valid API key."), QStringLiteral("API_KEY_INVALID")),
         QStringLiteral("invalidAPIKey")},
        {QStringLiteral("400 API_KEY_INVALID is an invalid key, whatever the message"),
         FakeGemini::error(400, QStringLiteral("Request contains an invalid argument."), QStringLiteral("API_KEY_INVALID")),
         QStringLiteral("invalidAPIKey")},
        {QStringLiteral("404 with the server's message"), FakeGemini::error(404, QStringLiteral("Model not found")),
         QStringLiteral("api(404, Model not found)")},
    };
    for (const auto& each : refusals) {
        // The same refusal meets every request, so a client that retried would end with the same
        // error and give itself away only by the count. That is why the check needs both.
        const ClientRun run = transcribeOn([answer = each.answer](const HTTPRequest&, int) { return answer; });
        const QString described = describe(run.outcome);
        const int count = run.transport->count();
        check(described == each.expected && count == 1, each.what + QStringLiteral(", not retried"),
               [&] { return QStringLiteral("%1, %2 request(s)").arg(described).arg(count); });
    }

    // Two of the refusals again, this time for the wording shown to the user instead of the
    // error's case.
    const QStringList messages{
        userText(transcribeOn([](const HTTPRequest&, int) {
                     return FakeGemini::error(400, QStringLiteral("Audio format not supported"));
                 }).outcome),
        userText(transcribeOn([](const HTTPRequest&, int) { return FakeGemini::error(401, QStringLiteral("Unauthenticated")); })
                     .outcome),
    };
    check(messages == QStringList{QStringLiteral("Gemini returned an error (400): Audio format not supported"),
                                   QStringLiteral("Gemini rejected the API key. Paste another key in Settings \u2192 Models.")},
           QStringLiteral("the messages name the provider"), [&] { return listed(messages); });
}

void TranscriptionGeminiClientChecks::checkClientRetries()
{
    // Only the first request, index 0, fails. The finished answer needs no poll, so a count of 2
    // means exactly one retry.
    const ClientRun overloaded = transcribeOn([](const HTTPRequest&, int index) {
        return index == 0 ? FakeGemini::error(503, QStringLiteral("The model is overloaded")) : example();
    });
    check(overloaded.answered(QStringLiteral("Hello world")) && overloaded.transport->count() == 2,
           QStringLiteral("503 is retried"));
    check(loggedWarning(overloaded.log->collected(), [](const QString& message) { return message.contains(QLatin1String("retrying")); }),
           QStringLiteral("the retry is logged as a warning"));

    // A lost connection has no status to answer with, so the handler throws, and the client meets
    // the error as an exception from its transport.
    const ClientRun lost = transcribeOn([](const HTTPRequest&, int index) {
        if (index == 0)
            throw URLError(URLError::networkConnectionLost);
        return example();
    });
    check(lost.answered(QStringLiteral("Hello world")) && lost.transport->count() == 2,
           QStringLiteral("a network error is retried"));

    // The return type is spelled out because the body only throws: it would otherwise be deduced
    // as void, which doesn't fit the handler.
    const ClientRun notHTTP = transcribeOn([](const HTTPRequest&, int) -> HTTPResponse { throw NotHTTPResponse(); });
    const QString notHTTPText = userText(notHTTP.outcome);
    check(!notHTTP.outcome.succeeded() && notHTTPText == QLatin1String("Unexpected answer from Gemini: not an HTTP response")
               && notHTTP.transport->count() == 1,
           QStringLiteral("an answer that isn't HTTP isn't retried, and names the provider"),
           [&] { return QStringLiteral("%1, %2 request(s)").arg(notHTTPText).arg(notHTTP.transport->count()); });

    // No attempt succeeds, so the client uses up the three that the test pacing allows, and the
    // last 429 comes out as an ordinary api error with its status and message.
    const ClientRun limited = transcribeOn([](const HTTPRequest&, int) { return rateLimitAnswer(); });
    const QString limitedText = describe(limited.outcome);
    check(limitedText == QLatin1String("api(429, Resource has been exhausted)") && limited.transport->count() == 3,
           QStringLiteral("429 is retried, 3 attempts in all"),
           [&] { return QStringLiteral("%1, %2 attempts").arg(limitedText).arg(limited.transport->count()); });
    // The default is only read, not waited for; clients under test use waits of 10 ms or, just
    // below, 0.5 s.
    const double appWait = HTTPPacing::engines().rateLimitDelay;
    check(appWait == 65, QStringLiteral("by default, a 429 is retried after 65 s"),
           [&] { return QString::number(appWait, 'g', 12); });

    // The rate limit's own wait, not the answer's retry delay nor the back-off.
    auto timer = std::make_shared<QElapsedTimer>();
    // Started before any request, since an elapsed time read from a timer that hasn't started is
    // undefined.
    timer->start();
    // Shared pointers, like the timer and the log, because the handler and callback run on the
    // worker and may still use them after a timeout has ended this function's wait.
    auto times = std::make_shared<Recorder<qint64>>();
    auto announced = std::make_shared<Recorder<bool>>();
    auto log = std::make_shared<Recorder<LogLine>>();
    auto transport = std::make_shared<MockTransport>([timer, times](const HTTPRequest&, int index) {
        // Stamped on arrival, before the answer is made, so the gap between two stamps covers the
        // client's whole wait.
        times->append(timer->nsecsElapsed());
        return index == 0 ? rateLimitAnswer() : example();
    });
    // Built by hand, as the suite's own client drops announcements and makes all its waits 10 ms.
    // Here the rate-limit wait is 0.5 s and the others stay at 0.01 s, so the measured gap shows
    // which one was used.
    const auto client = std::make_shared<GeminiClient>(
        EngineConnection{.baseURL = QUrl(QLatin1String(AppInfo::kGeminiOrigin)),
                         .token = key(),
                         .transport = transport,
                         .pacing = HTTPPacing{3, 0.01, 0.5, 0.01, 30},
                         .log = log->logger()},
        SliceFormat::aacMono16k, [announced](bool waiting) { announced->append(waiting); });
    const auto waited = waitFor(kTimeout, [client] { return client->transcribe(clientFile(), clientOptions()); });
    const QList<qint64> stamps = times->collected();
    // Nanoseconds to seconds: stamps of 2,000,000 and 512,000,000 give 0.51 s. With more or fewer
    // than two requests the interval is 0, which fails the lower bound below.
    const double interval = stamps.size() == 2 ? double(stamps[1] - stamps[0]) / 1e9 : 0;
    // At least 0.5 s rules out both the back-off and the answer's own delay; the limit of 2 s
    // leaves 1.5 s for a slow machine.
    check(waited.succeeded() && waited.value->text == QLatin1String("Hello world") && stamps.size() == 2 && interval >= 0.5
               && interval < 2,
           QStringLiteral("a 429 is retried after the rate limit's delay, not the backoff's"),
           [&] { return QString::asprintf("%.2f s", interval); });
    const QList<LogLine> lines = log->collected();
    // The message counts whole seconds, so the wait of 0.5 s is expected to read "1 s".
    check(loggedWarning(lines,
                         [](const QString& message) {
                             return message.contains(QLatin1String("rate limit")) && message.contains(QLatin1String("retrying in 1 s"));
                         }),
           QStringLiteral("and the wait is logged as the rate limit's"), [&] {
               QStringList shown;
               for (const LogLine& line : lines)
                   shown.append(line.message);
               return shown.join(QStringLiteral(" | "));
           });
    const QList<bool> calls = announced->collected();
    // The whole list is compared, so a missing end, a repeated announcement or the wrong order
    // fails as well.
    check(calls == QList<bool>{true, false}, QStringLiteral("the wait is announced, then its end"), [&] {
        QStringList shown;
        for (bool each : calls)
            shown.append(each ? QStringLiteral("true") : QStringLiteral("false"));
        return listed(shown);
    });
}

} // namespace pm
