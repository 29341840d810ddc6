/*
 * Runs whole transcriptions of a spoken recording against a fake OpenRouter endpoint, for models
 * that give word times, segment times or plain text. A check sets how the fake answers, builds the
 * engine on an isolated store of refusals, runs the service, and then compares the transcript with
 * the expected dialog. What the fake received and what the recorders collected is read after the
 * run, to check the requests, the progress and the log. The model's abilities decide the overlap,
 * the fields sent and the form of the transcript.
 */
#include "SelfTests/Transcription/OpenRouterSpeechPipelineChecks.h"

#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/ScriptedSpeech.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/Transcript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace pm {

namespace {

// Grok STT, asked for words with speakers.
const QString kWordsModel = QStringLiteral("x-ai/grok-stt-1.0");

// The detail of a transcript that differs: where, or why there is none.
QString transcriptDifference(const OpenRouterSpeechChecks::Run& run, const QString& expected)
{
    // An empty text has no first difference worth showing, so the result itself is described
    // instead.
    return run.text.isEmpty() ? TranscriptionChecks::describe(run.result) : TranscriptionChecks::firstDifference(run.text, expected);
}

// Compact, to keep the fields of a failed check on one line.
QString fieldsText(const QJsonObject& fields)
{
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

} // namespace

// The fullest route: words with times and speakers, three overlapping parts under way together,
// and answers in reverse order. The transcript is compared here, the requests and reports in the
// two methods called at the end.
void OpenRouterSpeechPipelineChecks::checkWordsPipeline()
{
    const QString recording = clockRecording(QStringLiteral("2026-09-30 10.00 Grok Call.m4a"), 150);
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.answer = FakeOpenRouter::Answer::words;
    // Answers arriving in reverse show that assembly goes by a part's place in the recording and
    // not by its arrival.
    behavior.outOfOrder = true;
    behavior.partsAtOnce = 3;
    const auto fake = endpoint(behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const auto progress = std::make_shared<Recorder<TranscriptionProgress>>();
    // Asks for parts of 60 s. The 150 s recording doesn't divide into that, so it becomes three
    // equal parts of 50 s rather than two of 60 s and one of 30 s.
    TranscriptionOptions asked = options(kWordsModel, QStringLiteral("Grok STT 1.0"), 60);
    // Given with a region on purpose: the request is expected to carry just "en".
    asked.languageCodes = {QStringLiteral("en-US")};
    asked.vocabulary = {QStringLiteral("Carol")};
    // The progress recorder is captured by value, so the callback shares its ownership for as long
    // as the callback itself exists.
    const Run run = transcribe(service(log), recording, asked, engine(kWordsModel, fullSpeechModel(), refusals, fake),
                               [progress](const TranscriptionProgress& report) { progress->append(report); });

    // The dialog exercises the linking: Speaker 3 is first heard at 110 s, inside the third part,
    // and has to get a new name, while Speakers 1 and 2 keep theirs from the earlier parts. The
    // lines at 0:41, 0:45, 1:32 and 1:35 fall in audio that is sent twice and must appear once.
    // The 150 s are shown as 3 min.
    const QString expected = QStringLiteral("2026-09-30 10.00 Grok Call\n") + Transcript::signature()
                             + QStringLiteral(" and Grok STT 1.0 via OpenRouter \u00B7 %1 \u00B7 3 min \u00B7 3 parts\n\n").arg(TranscriptionChecks::today())
                             + QStringLiteral("[00:00:01] Speaker 1: Hello everyone, thanks for joining.\n"
                                              "[00:00:05] Speaker 2: Hi Alice.\n"
                                              "[00:00:08] Speaker 1: Let's review the budget for next quarter.\n"
                                              "[00:00:20] Speaker 2: Sure. The numbers look good so far.\n"
                                              "[00:00:41] Speaker 1: Great, so we agree on the main points.\n"
                                              "[00:00:45] Speaker 2: Yes, and I will send the report tomorrow.\n"
                                              "[00:00:55] Speaker 1: Perfect. Anything else before we move on?\n"
                                              "[00:01:10] Speaker 2: Only one thing about the schedule.\n"
                                              "[00:01:32] Speaker 1: Tell us more.\n"
                                              "[00:01:35] Speaker 2: The launch moves to March.\n"
                                              "[00:01:50] Speaker 3: Sorry I'm late, I was stuck in traffic.\n"
                                              "[00:02:00] Speaker 1: No problem, welcome Carol.\n"
                                              "[00:02:10] Speaker 3: Thanks. I agree with the new date.\n\n")
                             + Transcript::signature() + QLatin1Char('\n');
    check(run.text == expected, QStringLiteral("the transcript: the model and the route in the header, speakers linked across parts, no duplicates"),
           [&] { return transcriptDifference(run, expected); });

    // The fake's state is taken after the run, when the transcript is already there.
    checkWordsRequests(fake->state());
    checkWordsReports(progress->collected(), log->collected());
    refusals->remove();
}

// The three parts the words pipeline sent at once, and what each asked.
void OpenRouterSpeechPipelineChecks::checkWordsRequests(const FakeOpenRouter::State& state)
{
    // Requests under way together can arrive in any order, so they are put in order of their start
    // before they are compared.
    const QList<FakeOpenRouter::Sent> sent = byStart(state.requests);
    QList<double> durations;
    for (const FakeOpenRouter::Sent& each : sent)
        durations.append(each.duration);
    // The first part has no overlap; the others last 20 + 50 = 70 s and start 20 s early, at 50 -
    // 20 = 30 and 100 - 20 = 80.
    const QList<double> expectedDurations{50, 70, 70};
    // Differing counts make this false from the outset, which keeps the loop from indexing past
    // the shorter list. The 0.05 s leaves room for encoded audio that isn't exactly as long as
    // asked.
    bool lasting = durations.size() == expectedDurations.size();
    for (qsizetype i = 0; lasting && i < durations.size(); ++i)
        lasting = std::abs(durations[i] - expectedDurations[i]) < 0.05;
    check(tenths(startsOf(sent)) == QList<double>{0, 30, 80} && lasting,
           QStringLiteral("three parts: 0\u201350 s, then 50\u2013100 s and 100\u2013150 s each re-including 20 s"), [&] {
               return TranscriptionChecks::numbers(startsOf(sent)) + QLatin1Char(' ') + TranscriptionChecks::numbers(durations);
           });

    // An empty object stands in when nothing was sent, so the check fails with a detail instead of
    // reading a missing element.
    const QJsonObject first = sent.isEmpty() ? QJsonObject() : sent.first().fields;
    // The emptiness test is needed because all_of holds for an empty list. The audio is checked on
    // every request, the option fields on the earliest part.
    check(!sent.isEmpty()
               && std::all_of(sent.begin(), sent.end(),
                              [](const FakeOpenRouter::Sent& each) { return each.format == QLatin1String("m4a") && each.isMono16k; })
               && first.value(QStringLiteral("response_format")) == QStringLiteral("verbose_json")
               && first.value(QStringLiteral("timestamp_granularities")) == QJsonArray{QStringLiteral("segment"), QStringLiteral("word")}
               && first.value(QStringLiteral("diarize")) == QJsonValue(true) && first.value(QStringLiteral("language")) == QStringLiteral("en")
               && first.value(QStringLiteral("keyterms")) == QJsonArray{QStringLiteral("Carol")}
               && first.value(QStringLiteral("model")) == kWordsModel,
           QStringLiteral("each request: M4A, mono 16 kHz; verbose_json with word times, diarize, the language and the vocabulary"),
           [&] { return fieldsText(first); });
    check(state.issues.isEmpty(), QStringLiteral("to /api/v1/audio/transcriptions, with the key as a bearer token and the app's title"),
           [&] { return state.issues.join(QStringLiteral("; ")); });
    // Read from the fake's side, so it shows what really overlapped and not just what the log
    // announces.
    check(state.most == 3, QStringLiteral("three parts at once"), [&] { return QString::number(state.most); });
    // The part starting at 80 s is answered first and the one at 0 s last, the reverse of the
    // transcript's order.
    check(tenths(state.order) == QList<double>{80, 30, 0}, QStringLiteral("answered last part first, assembled in order anyway"),
           [&] { return TranscriptionChecks::numbers(state.order); });
}

// The words pipeline's progress and what it logged.
void OpenRouterSpeechPipelineChecks::checkWordsReports(const QList<TranscriptionProgress>& reports, const QList<LogLine>& lines)
{
    // The whole list is compared, so a repeated, missing or late report fails. The number counts
    // finished parts and doesn't say which: here 1 of 3 is reported when the last part of the
    // recording is done.
    const QList<TranscriptionProgress> expectedReports{TranscriptionProgress::preparing(),
                                                       TranscriptionProgress::transcribingParts(0, 3),
                                                       TranscriptionProgress::transcribingParts(1, 3),
                                                       TranscriptionProgress::transcribingParts(2, 3),
                                                       TranscriptionProgress::transcribingParts(3, 3),
                                                       TranscriptionProgress::finishing()};
    check(reports == expectedReports, QStringLiteral("progress: the parts done out of 3"),
           [&] { return TranscriptionChecks::progressList(reports); });

    // Both messages must be there word for word, but other lines may come before, between or after
    // them. The cost is one total for the transcription, not an amount per part.
    const QStringList said = messages(lines);
    check(said.contains(QStringLiteral("Speakers linked across 3 parts"))
               && said.contains(QStringLiteral("Transcribing \u201C2026-09-30 10.00 Grok Call\u201D cost $0.019")),
           QStringLiteral("logs the speakers linked, and the cost added up from usage.cost"), [&] { return said.join(kLogSeparator); });
    // The details give the length really used, 50 s, not the 60 s asked for.
    check(std::any_of(lines.begin(), lines.end(),
                       [](const LogLine& line) {
                           return line.details == QStringLiteral("Grok STT 1.0 via OpenRouter \u00B7 parts of 50 s, each re-including "
                                                                 "the last 20 s of the previous one, 3 at a time");
                       }),
           QStringLiteral("logs the model, the route and three parts at a time"));
    // Message and details are joined before the search, so a key in either one is found; a line
    // without details counts as having empty ones.
    check(std::none_of(lines.begin(), lines.end(),
                        [](const LogLine& line) {
                            return (line.message + QLatin1Char(' ') + line.details.value_or(QString())).contains(QLatin1String(FakeOpenRouter::kKey));
                        }),
           QStringLiteral("never logs the key"));
}

// A model that times passages but not words. Its parts don't overlap, so no speech is heard twice
// and there is nothing to match speakers by; the transcript keeps speakers, and the log has to say
// that they aren't matched.
void OpenRouterSpeechPipelineChecks::checkSegmentsPipeline()
{
    const QString recording = clockRecording(QStringLiteral("Segments Call.m4a"), 150);
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.answer = FakeOpenRouter::Answer::segments;
    const auto fake = endpoint(behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const QString parakeet = QStringLiteral("nvidia/parakeet-tdt-0.6b-v3");
    // The absent first argument means it isn't known whether the model tells speakers apart. That
    // is treated unlike false: speakers are still asked for here, whereas the text-only model
    // below, given false, gets no such field.
    const Run run = transcribe(service(log), recording, options(parakeet, QStringLiteral("Parakeet TDT 0.6B V3"), 60),
                               engine(parakeet, speechModel(std::nullopt, SpeechModel::Timestamps::segment), refusals, fake));

    const QList<FakeOpenRouter::Sent> sent = byStart(fake->state().requests);
    // Again 150 s at no more than 60 s gives three parts of 50 s, but they start at 0, 50 and 100,
    // where the words pipeline starts at 0, 30 and 80.
    check(tenths(startsOf(sent)) == QList<double>{0, 50, 100}
               && std::all_of(sent.begin(), sent.end(), [](const FakeOpenRouter::Sent& each) { return std::abs(each.duration - 50) < 0.05; }),
           QStringLiteral("no overlap: parts of 50 s end to end"), [&] { return TranscriptionChecks::numbers(startsOf(sent)); });
    // The array is compared whole, so asking for word times as well would fail.
    check(!sent.isEmpty() && sent.first().fields.value(QStringLiteral("timestamp_granularities")) == QJsonArray{QStringLiteral("segment")}
               && sent.first().fields.value(QStringLiteral("diarize")) == QJsonValue(true),
           QStringLiteral("segment times asked for, and speakers, not known for this model"));

    // The transcript is parsed back and compared by its lines, because the speaker names aren't
    // fixed in advance for parts that aren't linked.
    const Transcript transcript = Transcript::parse(run.text);
    // The start is optional and tested for presence, so a line at 0 s would count as timed. The
    // first one must be at 1 s, where the dialog begins.
    check(segmentText(transcript) == dialogText() && !transcript.segments.isEmpty()
               && std::all_of(transcript.segments.begin(), transcript.segments.end(),
                              [](const Transcript::Segment& segment) { return segment.start && segment.speaker; })
               && transcript.segments.first().start == 1,
           QStringLiteral("every line once, in order, timed from its segment, with a speaker"),
           [&] { return TranscriptionChecks::describe(run.result); });
    check(messages(log->collected()).contains(QStringLiteral("Speakers aren't matched across the 3 parts")),
           QStringLiteral("the log says speakers aren't matched across parts"));
    // The model line is the last of the header. Just its beginning is compared, which leaves out
    // the date, length and parts.
    const QString header = transcript.header.isEmpty() ? QString() : transcript.header.last();
    check(header.startsWith(Transcript::signature() + QStringLiteral(" and Parakeet TDT 0.6B V3 via OpenRouter \u00B7 ")),
           QStringLiteral("the header names the model and the route"), [&] { return header; });
    refusals->remove();
}

// A model that returns bare text: no times, no speakers, and so no way to join overlapping parts
// by their words. The recording goes out in one request.
void OpenRouterSpeechPipelineChecks::checkTextPipeline()
{
    const QString recording = clockRecording(QStringLiteral("Text Call.m4a"), 150);
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.answer = FakeOpenRouter::Answer::text;
    const auto fake = endpoint(behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const QString gpt = QStringLiteral("openai/gpt-4o-transcribe");
    const SpeechModel textOnly = speechModel(false, SpeechModel::Timestamps::none, std::nullopt, QStringList{"flac", "m4a", "wav"});
    // No part length is given, which is the Automatic choice; for this model it leaves 150 s in
    // one piece, where the 60 s of the other two checks made three.
    const Run run = transcribe(service(log), recording, options(gpt, QStringLiteral("GPT-4o Transcribe"), std::nullopt),
                               engine(gpt, textOnly, refusals, fake));

    // With a single part the header has no count of parts, and the lines carry neither a time nor
    // a speaker.
    const QString expected = QStringLiteral("Text Call\n") + Transcript::signature()
                             + QStringLiteral(" and GPT-4o Transcribe via OpenRouter \u00B7 %1 \u00B7 3 min\n\n").arg(TranscriptionChecks::today())
                             + dialogLines().join(QLatin1Char('\n')) + QStringLiteral("\n\n") + Transcript::signature() + QLatin1Char('\n');
    check(run.text == expected, QStringLiteral("a line per paragraph, one part: Automatic keeps 150 s whole"),
           [&] { return transcriptDifference(run, expected); });

    const QList<FakeOpenRouter::Sent> sent = fake->state().requests;
    // The names are compared as a complete list: one more field, such as diarize or
    // response_format, fails the check.
    QStringList names = sent.isEmpty() ? QStringList() : sent.first().fields.keys();
    names.sort();
    check(sent.size() == 1 && names == QStringList{"input_audio", "model"}, QStringLiteral("asked for text only"),
           [&] { return TranscriptionChecks::quoted(names); });
    const QList<LogLine> lines = log->collected();
    // Message and details have to be on the same line. The details stop after the route, as there
    // are no parts to describe.
    check(std::any_of(lines.begin(), lines.end(),
                       [](const LogLine& line) {
                           return line.message == QStringLiteral("Transcribing \u201CText Call\u201D (3 min)")
                                  && line.details == QStringLiteral("GPT-4o Transcribe via OpenRouter");
                       }),
           QStringLiteral("logs the model and the route"));
    refusals->remove();
}

} // namespace pm
