/*
 * Runs whole transcriptions of a scripted call against a fake Gemini and compares the outcome with
 * text built from the same script. checkPipeline lays out the recording, an older transcript and a
 * work folder, gives the parts different troubles, and runs the service through waitFor while
 * recorders collect log lines and progress. Once that work has ended, the helpers judge the
 * progress, the requests and the log. checkPartWithoutAnnotations repeats the run with one answer
 * replaced by bare text, to see that the parts around it still link.
 */
#include "SelfTests/Transcription/TranscriptionGeminiPipelineChecks.h"

#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Transcription/FakeGeminiTransport.h"
#include "Transcription/GeminiSpeechEngine.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Names the recording, heads the expected transcript and is looked for in the log, so these must
// all change together.
const QString kCallName = QStringLiteral("2026-09-26 14.03 Test Call");

// Seconds as the transcript writes a line's start: hh:mm:ss, the fraction dropped.
QString clockText(double seconds)
{
    // The cast truncates: 3725.9 becomes 3725, which is 1 hour, 3725 / 60 % 60 = 2 minutes and 5
    // seconds, written 01:02:05.
    const int whole = int(seconds);
    return QString::asprintf("%02d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
}

// Builds the complete file, so the comparison also covers blank lines and the final newline. It
// walks the dialog once, so a line heard in two overlapping parts has to come out once to match.
QString expectedCallTranscript()
{
    // Who the dialog's people become once the parts are linked.
    const QMap<QChar, QString> speakers{
        {u'A', QStringLiteral("Speaker 1")}, {u'B', QStringLiteral("Speaker 2")}, {u'C', QStringLiteral("Speaker 3")}};
    // The parts of 50, 70 and 70 s share two overlaps of 20 s, so the call lasts 190 - 40 = 150 s,
    // and the header shows those 2.5 minutes as 3.
    QString text = kCallName + QLatin1Char('\n') + Transcript::signature()
        + QStringLiteral(" and Gemini 3.5 Transcribe via Google Gemini \u00B7 ") + TranscriptionChecks::today()
        + QStringLiteral(" \u00B7 3 min \u00B7 3 parts\n\n");
    // A letter missing from the map gives an empty name here, so a new person in the dialog needs
    // an entry above.
    for (const ScriptedSpeech::DialogLine& line : ScriptedSpeech::dialog())
        text += QLatin1Char('[') + clockText(line.start) + QStringLiteral("] ") + speakers.value(line.who)
            + QStringLiteral(": ") + line.text + QLatin1Char('\n');
    return text + QLatin1Char('\n') + Transcript::signature() + QLatin1Char('\n');
}

// Compares position by position, so the uploads must also be in part order. The tolerance is just
// under 0.03 s either way: 49.98 passes for 50, 50.04 does not.
bool durationsNear(const QList<FakeGemini::Upload>& uploads, const QList<double>& expected)
{
    // The loop indexes both lists with one counter, so unequal lengths have to be ruled out first.
    if (uploads.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < uploads.size(); ++i) {
        if (std::abs(uploads[i].duration - expected[i]) >= 0.03)
            return false;
    }
    return true;
}

QString uploadList(const QList<FakeGemini::Upload>& uploads)
{
    QStringList shown;
    for (const FakeGemini::Upload& upload : uploads)
        shown.append(upload.description());
    return TranscriptionChecks::listed(shown);
}

// Looks at the method and path alone. A query, the number of such requests and their place in the
// order make no difference.
bool requested(const FakeGemini::State& state, const QString& method, const QString& path)
{
    return std::any_of(state.requests.begin(), state.requests.end(), [&](const HTTPRequest& request) {
        return request.method == method && request.url.path() == path;
    });
}

// The language codes of the first transcription request that reads as a JSON object.
QJsonValue firstLanguageCodes(const QList<QByteArray>& bodies)
{
    for (const QByteArray& body : bodies) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // Bytes that don't parse give a null document, which is no object either, so they are
        // passed over.
        if (!document.isObject())
            continue;
        // A key missing on the way reads as an empty object and the last one as an undefined
        // value. The chain therefore needs no checks of its own, and the caller's comparison with
        // an array simply comes out false.
        return document.object()
            .value(QStringLiteral("generation_config")).toObject()
            .value(QStringLiteral("transcription_config")).toObject()
            .value(QStringLiteral("language_codes"));
    }
    return {};
}

// Joins the dialog lines that start within a time range, in dialog order, as the plain text a part
// without word times would hold.
QString dialogText(double from, double to)
{
    QStringList texts;
    for (const ScriptedSpeech::DialogLine& line : ScriptedSpeech::dialog()) {
        // The end is excluded: for 30 to 100, a line starting at 30 is in and one starting at 100
        // is out. Only the start counts, so a line that runs past the end is kept whole.
        if (line.start >= from && line.start < to)
            texts.append(line.text);
    }
    return texts.join(QLatin1Char(' '));
}

// The progress of the three-part call: each part uploaded and transcribed, Gemini's limit waited out.
void checkPipelineProgress(TranscriptionChecks& checks, const QList<TranscriptionProgress>& reports)
{
    using Progress = TranscriptionProgress;
    // Part 3 reports transcribing twice because the wait for the limit comes between its two
    // attempts. The retry of part 1 after a 503 and the polling of part 2 add no report, and since
    // whole lists are compared, an extra or repeated one fails the check.
    const QList<Progress> expectedReports{Progress::preparing(),       Progress::uploading(1, 3),
                                          Progress::transcribing(1, 3), Progress::uploading(2, 3),
                                          Progress::transcribing(2, 3), Progress::uploading(3, 3),
                                          Progress::transcribing(3, 3), Progress::rateLimited(3, 3, QStringLiteral("Gemini")),
                                          Progress::transcribing(3, 3), Progress::finishing()};
    checks.check(reports == expectedReports,
                  QStringLiteral("progress: preparing, uploading and transcribing each part (waiting out Gemini's limit), finishing"),
                  [&] { return TranscriptionChecks::progressList(reports); });
    // The part number is shown only when there are several: 2 of 3 is spelled out, 1 of 1 is left
    // off.
    checks.check(Progress::rateLimited(3, 3, QStringLiteral("Gemini")).label()
                          == QStringLiteral("Gemini's limit reached: waiting a minute (part 3 of 3)\u2026")
                      && Progress::rateLimited(1, 1, QStringLiteral("Gemini")).label()
                          == QStringLiteral("Gemini's limit reached: waiting a minute\u2026")
                      && Progress::uploading(2, 3).label() == QStringLiteral("Uploading part 2 of 3\u2026")
                      && Progress::transcribing(1, 1).label() == QStringLiteral("Transcribing\u2026"),
                  QStringLiteral("the labels are today's, and the wait says why"));
}

// What the fake Gemini was sent for the three-part call, and what the work folder kept.
void checkPipelineRequests(TranscriptionChecks& checks, const FakeGeminiTransport& gemini, const QString& work)
{
    const FakeGemini::State state = gemini.fake().state();
    // Each part after the first starts 20 s before the previous one ends: 0 to 50, 30 to 100 and
    // 80 to 150 give the lengths 50, 70 and 70.
    checks.check(durationsNear(state.uploads, {50, 70, 70})
                      && std::all_of(state.uploads.begin(), state.uploads.end(),
                                     [](const FakeGemini::Upload& upload) { return upload.isMono16kAAC && upload.sizeMatches; }),
                  QStringLiteral("uploads: mono 16 kHz AAC parts of 50, 70 and 70 s (20 s re-included), declared sizes right"),
                  [&] { return uploadList(state.uploads); });
    checks.check(requested(state, QStringLiteral("GET"), QStringLiteral("/v1beta/files/part-1")),
                  QStringLiteral("waits for the first upload to be processed"));
    // Two attempts means one refusal and one success. Part 2 is left out because it is answered as
    // pending, which calls for polling and not for a new request.
    checks.check(gemini.fake().transcriptionAttempts(1) == 2 && gemini.fake().transcriptionAttempts(3) == 2,
                  QStringLiteral("retries the parts answered 503 and 429"));
    checks.check(requested(state, QStringLiteral("GET"), QStringLiteral("/v1beta/interactions/job-2")),
                  QStringLiteral("polls the part answered in_progress"));
    // Sorted in a copy, because the order in which uploads are deleted is not part of the check.
    // The failure detail shows the order as it happened.
    QStringList deleted = state.deleted;
    std::sort(deleted.begin(), deleted.end());
    checks.check(deleted == QStringList{QStringLiteral("files/part-1"), QStringLiteral("files/part-2"), QStringLiteral("files/part-3")},
                  QStringLiteral("deletes every upload"), [&] { return TranscriptionChecks::listed(state.deleted); });
    // This holds only because the work folder is separate: the suite's own folder still contains
    // the recording and the transcript.
    checks.check(TranscriptionChecks::isEmptyFolder(work), QStringLiteral("removes its temporary files"));
    checks.check(state.keyProblems.isEmpty(), QStringLiteral("the key goes in a header to the API only"),
                  [&] { return state.keyProblems.join(QStringLiteral("; ")); });
    checks.check(firstLanguageCodes(state.transcriptionBodies) == QJsonArray{QStringLiteral("en-US")},
                  QStringLiteral("sends the language codes"));
}

// What the three-part call's transcription logged.
void checkPipelineLog(TranscriptionChecks& checks, const QList<LogLine>& lines)
{
    const QStringList messages{
        QStringLiteral("Transcribing \u201C%1\u201D (3 min, cut into 3 parts)").arg(kCallName),
        QStringLiteral("Uploading part 1 of 3"),
        QStringLiteral("Transcribing part 3 of 3"),
        QStringLiteral("Speakers linked across 3 parts"),
        QStringLiteral("Transcript written: %1.txt").arg(kCallName),
    };
    // A sample of the messages: one part's upload and another's transcription stand for the rest.
    for (const QString& message : messages)
        checks.check(TranscriptionChecks::logged(lines, message), QStringLiteral("logs \u201C%1\u201D").arg(message));
    checks.check(std::any_of(lines.begin(), lines.end(),
                              [](const LogLine& line) {
                                  // The details are optional, and a line without them never equals
                                  // the name, so the warning must carry the recording's name
                                  // itself.
                                  return line.level == ActivityEntry::Level::warning && line.message.contains(QLatin1String("retrying"))
                                      && line.details == kCallName;
                              }),
                  QStringLiteral("logs the retry, with the recording's name"));
    checks.check(std::none_of(lines.begin(), lines.end(),
                               [](const LogLine& line) {
                                   // Message and details are searched as one text. The space
                                   // between them keeps the end of one and the start of the other
                                   // from running together into a match.
                                   return (line.message + QLatin1Char(' ') + line.details.value_or(QString()))
                                       .contains(TranscriptionChecks::key());
                               }),
                  QStringLiteral("never logs the key"));
}

} // namespace

// Covers the complete path from recording to written transcript, with waiting, retrying, polling
// and linking all in one run.
void TranscriptionGeminiPipelineChecks::checkPipeline()
{
    const QDir folder(this->folder());
    const QString recording = callRecording(kCallName + QStringLiteral(".m4a"));
    const QString transcriptPath = Transcript::textURL(recording);
    // Puts a file where the transcript will go, so that the run has to replace it. Text left over
    // from it would break the exact comparison below.
    TextFiles::writeAtomically(transcriptPath, QStringLiteral("An older transcript\n"));
    const QString work = folder.filePath(QStringLiteral("work"));
    Files::makeFolder(work);

    // Each part gets its own trouble, so a failed check points to one path: part 1 fails once,
    // part 2 is answered as pending, part 3 meets the rate limit once. The uploads are also
    // reported as processing first.
    FakeGemini::Behavior behavior;
    behavior.processingFirst = true;
    behavior.failingFirstAttempt = {1};
    behavior.rateLimitedFirstAttempt = {3};
    behavior.pending = {2};
    const auto gemini = std::make_shared<FakeGeminiTransport>(key(), dialogAnswers(), behavior);
    // The recorders are shared with the work, which runs on another thread, so they live as long
    // as either side holds them.
    const auto log = std::make_shared<Recorder<LogLine>>();
    const auto progress = std::make_shared<Recorder<TranscriptionProgress>>();
    TranscriptionOptions options = geminiOptions(60);
    options.languageCodes = {QStringLiteral("en-US")};
    // The captures are initialized here, before the work is handed over, so the suite's own
    // methods build the service and the engine on the calling thread. Inside the lambda, those
    // names mean the captured objects.
    const auto result = waitFor(kTimeout, [service = service(work, log), recording, options,
                                           engine = geminiEngine(gemini), progress] {
        return service.transcribe(recording, options, *engine,
                                  [progress](const TranscriptionProgress& report) { progress->append(report); });
    });
    // Read from the path worked out beforehand and not from the result, which may hold no value
    // after a failure.
    const QString text = readText(transcriptPath);
    const QString expected = expectedCallTranscript();

    check(result.succeeded() && *result.value == transcriptPath, QStringLiteral("returns the transcript's URL"),
           [&] { return describe(result); });
    check(text == expected,
           QStringLiteral("the transcript replaces the old one: header, speakers linked across parts, no duplicates, "
                          "the app's address in the header and the last line"),
           [&] { return firstDifference(text, expected); });
    // Reading the file back shows that the signature on the last line is told apart from speech:
    // it lands in the footer and is not counted among the 13 segments.
    const Transcript parsed = Transcript::parse(text);
    check(parsed.speakers() == QList<QString>{QStringLiteral("Speaker 1"), QStringLiteral("Speaker 2"), QStringLiteral("Speaker 3")}
               && parsed.segments.size() == 13 && parsed.footer == Transcript::signature(),
           QStringLiteral("it parses back with 3 speakers, and its last line as the footer, not as something said"));

    // These read the recorders and the fake only after waitFor has returned, when the successful
    // run has nothing more to add.
    checkPipelineProgress(*this, progress->collected());
    checkPipelineRequests(*this, *gemini, work);
    checkPipelineLog(*this, log->collected());
}

void TranscriptionGeminiPipelineChecks::checkPartWithoutAnnotations()
{
    const QString recording = callRecording(QStringLiteral("Untimed Part Call.m4a"));
    // Part 2 covers 30 to 100 s of the call, its 20 s of overlap included, so its text repeats
    // what part 1 says from 30 s on.
    const QString partText = dialogText(30, 100);
    QMap<int, QByteArray> answers = dialogAnswers();
    // Inserting under an existing key replaces the scripted answer for part 2. Parts 1 and 3 keep
    // theirs, with words and speakers.
    answers.insert(2, interactionJSON({partText, {}, {}, std::nullopt, false}, QStringLiteral("interactions/test"),
                                      QStringLiteral("completed")));
    const auto gemini = std::make_shared<FakeGeminiTransport>(key(), answers);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const auto result = waitFor(kTimeout, [service = service(folder(), log), recording, options = geminiOptions(60),
                                           engine = geminiEngine(gemini)] {
        return service.transcribe(recording, options, *engine, [](const TranscriptionProgress&) {});
    });
    // A failed run is parsed as empty text, which leaves no segments for the checks below.
    const Transcript parsed = Transcript::parse(result.succeeded() ? readText(*result.value) : QString());

    const QList<FakeGemini::Upload> uploads = gemini->fake().state().uploads;
    // Three uploads of these lengths show that the missing word times led neither to another
    // upload nor to a new cut without overlap.
    check(durationsNear(uploads, {50, 70, 70}), QStringLiteral("three parts uploaded once each, the overlap kept"),
           [&] { return uploadList(uploads); });
    const QList<LogLine> lines = log->collected();
    const bool stillOverlap = std::none_of(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.message.contains(QLatin1String("no longer overlap"));
    });
    // The test for empty segments has to come before first(), which needs at least one. The
    // untimed part must appear as a single segment without a speaker that holds its whole text.
    check(stillOverlap && logged(lines, QStringLiteral("Speakers linked across 3 parts")) && !parsed.segments.isEmpty()
               && parsed.segments.first().speaker == QLatin1String("Speaker 1")
               && std::any_of(parsed.segments.begin(), parsed.segments.end(),
                              [&](const Transcript::Segment& segment) { return !segment.speaker && segment.text == partText; }),
           QStringLiteral("the other parts keep their speakers and times, and that part is a paragraph, as before"),
           [&] { return parsed.render(); });
}

} // namespace pm
