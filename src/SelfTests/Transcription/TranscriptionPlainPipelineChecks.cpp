/*
 * Runs one 20 s recording through the transcription service with diarization and word timestamps
 * off, on a fake transport that serves a scripted answer. The finished text, the uploads the fake
 * recorded and the collected log lines are then compared with what is expected. The same fake next
 * goes to a factory without a key, which must refuse to build an engine. Because the fake already
 * holds the requests of the first half, that part compares counts before and after instead of
 * expecting zero.
 */
#include "SelfTests/Transcription/TranscriptionPlainPipelineChecks.h"

#include "Analysis/EngineFactory.h"
#include "Core/ParleyminderAddresses.h"
#include "Models/MemorySecrets.h"
#include "Transcription/FakeGeminiTransport.h"
#include "Transcription/GeminiSpeechEngine.h"
#include "Transcription/SyntheticRecording.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Holds both kinds of break, a blank line and a single line feed. Each must end a paragraph in the
// transcript, and the blank line must not survive.
const QString kParagraphs = QStringLiteral("First paragraph here.\n\nSecond paragraph, with more words.\nThird one.");

// The title is the recording's file name without its extension, so it has to change together with
// the name used in checkPlainPipeline. The three paragraphs stand on consecutive lines, with one
// blank line before and after them.
QString expectedPlainTranscript()
{
    return QStringLiteral("Plain Recording\n") + Transcript::signature()
        + QStringLiteral(" and Gemini 3.5 Transcribe via Google Gemini \u00B7 ") + TranscriptionChecks::today()
        + QStringLiteral(" \u00B7 20 s\n\nFirst paragraph here.\nSecond paragraph, with more words.\nThird one.\n\n")
        + Transcript::signature() + QLatin1Char('\n');
}

// A factory with no key anywhere, on the fake.
EngineFactory keylessFactory(std::shared_ptr<HTTPTransport> transport)
{
    EngineFactory factory;
    // A fresh in-memory store has no entry for Gemini, which is what makes the factory report a
    // missing key.
    factory.credentials = CredentialStore{std::make_shared<MemorySecrets>(), {}};
    factory.transport = std::move(transport);
    factory.pacing = TranscriptionChecks::testPacing();
    factory.speechTable = SpeechModelTable::empty();
    factory.gatewayAddress = ParleyminderAddresses::apiAddress();
    return factory;
}

} // namespace

void TranscriptionPlainPipelineChecks::checkPlainPipeline()
{
    const QString recording = QDir(folder()).filePath(QStringLiteral("Plain Recording.aiff"));
    SyntheticRecording::writeRecording(recording, 20, 22050, 1, {});
    const auto gemini = std::make_shared<FakeGeminiTransport>(
        key(), QMap<int, QByteArray>{{1, interactionJSON({kParagraphs, {}, {}, std::nullopt, false},
                                                        QStringLiteral("interactions/test"), QStringLiteral("completed"))}});
    const auto log = std::make_shared<Recorder<LogLine>>();
    // 7200 s is the 2 h that the warning below names; it is over the limit on purpose, so that one
    // run covers both the plain text and the clamping.
    TranscriptionOptions options = geminiOptions(7200);
    options.diarization = false;
    options.wordTimestamps = false;
    // The work runs on another thread, so everything it needs is captured by value. The service
    // and the engine are made here, on the calling thread, before the wait starts.
    const auto result = waitFor(kTimeout, [service = service(folder(), log), recording, options, engine = geminiEngine(gemini)] {
        return service.transcribe(recording, options, *engine, [](const TranscriptionProgress&) {});
    });
    // A failed run has no value to dereference; it leaves the text empty, and the comparison below
    // then fails.
    const QString text = result.succeeded() ? readText(*result.value) : QString();
    const QString expected = expectedPlainTranscript();

    check(text == expected, QStringLiteral("a line per paragraph, no parts in the header"),
           [&] { return firstDifference(text, expected); });
    const QList<FakeGemini::Upload> uploads = gemini->fake().state().uploads;
    // The size is tested first because first() needs an element. The length may be off by less
    // than 0.03 s.
    check(uploads.size() == 1 && std::abs(uploads.first().duration - 20) < 0.03
               && std::all_of(uploads.begin(), uploads.end(), [](const FakeGemini::Upload& upload) { return upload.isMono16kAAC; }),
           QStringLiteral("a short 22 kHz AIFF is still re-encoded as one mono 16 kHz AAC part"));
    const QList<LogLine> lines = log->collected();
    check(std::any_of(lines.begin(), lines.end(),
                       [](const LogLine& line) {
                           // The details are optional, so they are tested before startsWith reads
                           // them.
                           return line.level == ActivityEntry::Level::warning
                               && line.message == QLatin1String("Slices of 2 h aren't possible, using 1 h") && line.details
                               && line.details->startsWith(QLatin1String("Gemini 3.5 Transcribe takes up to 30 min per request"));
                       }),
           QStringLiteral("a slice duration beyond the API's limit is clamped, with a warning naming the model"), [&] {
               QStringList details;
               for (const LogLine& line : lines) {
                   if (line.level == ActivityEntry::Level::warning)
                       details.append(line.details.value_or(QString()));
               }
               return details.join(QStringLiteral(" | "));
           });

    const EngineFactory factory = keylessFactory(gemini);
    // Taken after the transcription and before the build, so that the difference is what the build
    // alone sent.
    const qsizetype before = gemini->fake().state().requests.size();
    auto build = [&factory] { factory.speechEngine({Route::gemini, QStringLiteral("gemini-3.5-transcribe")}); };
    const auto built = outcome(build);
    const qsizetype after = gemini->fake().state().requests.size();
    bool refused = false;
    // Stays "success" if an engine is built after all, and is then what the failed check shows.
    QString message = QStringLiteral("success");
    if (!built.succeeded()) {
        // An exception_ptr can be examined only by throwing it again. Handlers are tried in order,
        // so the one for NotReady stands before the general one.
        try {
            std::rethrow_exception(built.error);
        } catch (const EngineFactory::NotReady& notReady) {
            refused = notReady.readiness() == EngineFactory::Readiness::missingKey(Credential::gemini);
            message = notReady.localizedDescription();
        } catch (const std::exception& other) {
            message = AppError::description(other);
        }
    }
    check(refused && message == QStringLiteral("No Gemini API key: add one in Settings \u2192 Models, or set GEMINI_API_KEY.")
               && after == before,
           QStringLiteral("no key: no engine, today's message, nothing sent"), [&] { return message; });
}

} // namespace pm
