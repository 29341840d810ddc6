/*
 * Transcribes clock recordings against a fake endpoint that refuses word times, refuses them
 * without a reason, or silently leaves them out. A check sets the fake's behavior, gives the
 * engine an isolated store of refusals and runs the service with a recorder as its log. It then
 * compares the transcript, the requests the fake kept, the options remembered for the model and
 * the lines logged. The store links the runs within a check: what the first run learns changes
 * what a later engine asks for, so a check removes the store only at its end. Requests of
 * different parts may arrive in any order, so starts are sorted or tested as a set.
 */
#include "SelfTests/Transcription/OpenRouterSpeechWordTimeChecks.h"

#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/SliceFormat.h"
#include "Transcription/SpeechLimits.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/Transcript.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <algorithm>
#include <functional>
#include <iterator>

namespace pm {

namespace {

QStringList textsOfSegments(const Transcript& transcript)
{
    QStringList texts;
    for (const Transcript::Segment& segment : transcript.segments)
        texts.append(segment.text);
    return texts;
}

// Keeps the order in which the fake lists the requests, which lets a caller read one part's
// successive tries from the result.
QList<FakeOpenRouter::Sent> requestsWhere(const QList<FakeOpenRouter::Sent>& requests,
                                          const std::function<bool(const FakeOpenRouter::Sent&)>& condition)
{
    QList<FakeOpenRouter::Sent> chosen;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(chosen), condition);
    return chosen;
}

// Matches beginnings only, so a caller can count a message whose ending varies. An expected 1
// proves both that the line was logged and that it wasn't repeated.
qsizetype countStartingWith(const QStringList& texts, const QString& start)
{
    return std::count_if(texts.begin(), texts.end(), [&](const QString& text) { return text.startsWith(start); });
}

// True for a transcript without segments as well, so it proves something only next to a comparison
// of the text.
bool everySegmentTimed(const Transcript& transcript)
{
    return std::all_of(transcript.segments.begin(), transcript.segments.end(),
                       [](const Transcript::Segment& segment) { return segment.start.has_value(); });
}

} // namespace

// Covers an endpoint that refuses verbose_json once overlapping parts are already under way.
// Without times the overlap can't be cut out of the joined text, so the parts that began early
// have to be sent again from their own start. A second, shorter recording then shows that a run in
// one part says nothing of overlapping.
void OpenRouterSpeechWordTimeChecks::checkRefusedTimesMidRun()
{
    // Made before the store of refusals exists, so if this throws there is no store to remove.
    const QString recording = clockRecording(QStringLiteral("Timeless Call.m4a"), 150);
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.answer = FakeOpenRouter::Answer::text;
    behavior.refusedFields = {{QStringLiteral("response_format"), QStringLiteral("response_format verbose_json is not supported")}};
    // All three parts hear the refusal, whatever the machine's pace.
    behavior.refusedTogether = 3;
    const auto fake = endpoint(behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const QString timeless = QStringLiteral("acme/timeless-transcriber");
    const Run run = transcribe(service(log), recording, options(timeless, QStringLiteral("Timeless Transcriber"), 60),
                               engine(timeless, std::nullopt, refusals, fake));

    // The lines are compared one by one with the dialog: a passage heard twice in an overlap, a
    // lost one or two parts swapped would each make the lists differ.
    check(textsOfSegments(Transcript::parse(run.text)) == dialogLines(),
           QStringLiteral("every line once, in order, though the parts were planned to overlap"),
           [&] { return TranscriptionChecks::describe(run.result); });
    const QList<FakeOpenRouter::Sent> sent = fake->state().requests;
    const auto asksFormat = [](const FakeOpenRouter::Sent& each) { return each.fields.contains(QStringLiteral("response_format")); };
    const QList<FakeOpenRouter::Sent> verbose = requestsWhere(sent, asksFormat);
    const QList<double> verboseStarts = tenths(startsOf(verbose));
    // The list must be tested for emptiness because all_of holds for an empty one. How often a
    // start occurs is left open; only starts outside the overlapping plan fail.
    check(!verbose.isEmpty()
               && std::all_of(verboseStarts.begin(), verboseStarts.end(), [](double start) { return start == 0 || start == 30 || start == 80; }),
           QStringLiteral("the three overlapping parts asked for verbose_json, refused"),
           [&] { return TranscriptionChecks::numbers(startsOf(verbose)); });
    // Negating the same condition puts each request in exactly one of the two lists, so none
    // escapes both checks.
    const QList<double> plainStarts = tenths(startsOf(requestsWhere(sent, std::not_fn(asksFormat))));
    QList<double> sortedPlain = plainStarts;
    std::sort(sortedPlain.begin(), sortedPlain.end());
    // 150 s in three parts end to end start at 0, 50 and 100; the overlapping plan starts the last
    // two 20 s earlier, at 30 and 80. All three are first sent again as planned but without the
    // field (0, 30, 80), then the last two from 50 and 100. The first part has nothing before it
    // and isn't repeated. The exact list also fails on any further request.
    check(sortedPlain == QList<double>{0, 30, 50, 80, 100},
           QStringLiteral("sent again without it; the two that re-included the previous part's end, once more from their own start"),
           [&] { return TranscriptionChecks::numbers(plainStarts); });
    check(refusals->store().options(timeless) == QSet<SpeechOption>{SpeechOption::verboseJSON}, QStringLiteral("the refusal is remembered"));
    const QStringList said = messages(log->collected());
    // Which part notices first depends on the threads, so only the text before and after the
    // part's number is compared.
    check(std::any_of(said.begin(), said.end(),
                       [](const QString& message) {
                           return message.startsWith(QStringLiteral("Timeless Transcriber didn't time the words of part"))
                                  && message.endsWith(QStringLiteral("the parts no longer overlap"));
                       })
               && countStartingWith(said, QStringLiteral("Speakers")) == 0,
           QStringLiteral("the log says the parts stopped overlapping, and nothing of speakers the transcript doesn't have"),
           [&] { return said.join(kLogSeparator); });
    check(countStartingWith(said, QStringLiteral("Timeless Transcriber gives text only")) == 1,
           QStringLiteral("the refusal is logged once, however many parts heard it"), [&] { return said.join(kLogSeparator); });

    QString shortRecording;
    try {
        // The store exists by now, so a failure here removes it before the same exception goes on
        // to the caller.
        shortRecording = clockRecording(QStringLiteral("Short Timeless Call.m4a"), 20);
    } catch (...) {
        refusals->remove();
        throw;
    }
    const auto shortLog = std::make_shared<Recorder<LogLine>>();
    // A different model, because the refusal is already remembered for the first one: its requests
    // would leave the field out from the start and there would be no refusal to log.
    const QString other = QStringLiteral("acme/other-timeless-transcriber");
    transcribe(service(shortLog), shortRecording, options(other, QStringLiteral("Other"), std::nullopt),
               engine(other, std::nullopt, refusals, fake));
    const QList<LogLine> shortLines = shortLog->collected();
    // Comparing the whole list of warnings proves two things at once: the refusal was logged, and
    // no second warning about overlapping came with it.
    check(messages(warnings(shortLines))
               == QStringList{QStringLiteral("Other gives text only, without times or speakers: transcribing without times or speakers")},
           QStringLiteral("a recording in one part: the refusal, and no word of overlapping"),
           [&] { return messages(shortLines).join(kLogSeparator); });
    refusals->remove();
}

// Covers a provider that rejects word times with a bare 400. As the answer names no cause, the
// audio format could be at fault just as well, so the engine tries another format before it gives
// up word times. The check follows that path for the first part, then makes sure the blame is
// remembered for the word times alone.
void OpenRouterSpeechWordTimeChecks::checkUnexplainedWordTimes()
{
    const QString recording = clockRecording(QStringLiteral("Wordless Call.m4a"), 150);
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.answer = FakeOpenRouter::Answer::segments;
    behavior.unexplainedWordTimes = true;
    // The part at 30 s hears its first refusal only once another part's passages were taken
    // and remembered: its fallback must not take that for its own.
    behavior.heldPart = 30;
    const auto fake = endpoint(behavior);
    QObject gate;
    // The first change to the store ends the fake's hold on the part at 30 s. The gate is the
    // connection's context: the function runs on the gate's thread, so a change signalled from a
    // worker arrives once this thread handles its events, and the connection ends with the gate
    // when the check returns.
    QObject::connect(&refusals->store(), &SpeechOptionRefusals::changed, &gate, [fake] { fake->stop(); });
    const auto log = std::make_shared<Recorder<LogLine>>();
    const QString wordless = QStringLiteral("acme/wordless-transcriber");
    const Run run = transcribe(service(log), recording, options(wordless, QStringLiteral("Wordless Transcriber"), 60),
                               engine(wordless, std::nullopt, refusals, fake));

    const Transcript transcript = Transcript::parse(run.text);
    // The text is compared as well as the times, since an empty transcript would count as fully
    // timed.
    check(segmentText(transcript) == dialogText() && everySegmentTimed(transcript),
           QStringLiteral("every line once, in order, timed from its passage, though the parts were planned to overlap"),
           [&] { return TranscriptionChecks::describe(run.result); });
    const QList<FakeOpenRouter::Sent> sent = fake->state().requests;
    // Only the first part's audio starts at 0, so this picks out its tries. They follow one
    // another, which makes their order meaningful, unlike the order between parts.
    const QList<FakeOpenRouter::Sent> first = requestsWhere(sent, [](const FakeOpenRouter::Sent& each) { return each.audioStart == 0; });
    QStringList firstAsked;
    const QList<QStringList> firstTimes = granularitiesOf(first);
    // granularitiesOf answers with one entry per request in the same order, so one index serves
    // both lists. A request for both kinds of times in FLAC becomes "flac segment+word".
    for (qsizetype i = 0; i < first.size(); ++i)
        firstAsked.append(first[i].format + QLatin1Char(' ') + firstTimes[i].join(QLatin1Char('+')));
    check(firstAsked == QStringList{"flac segment+word", "wav segment+word", "flac segment"},
           QStringLiteral("the first part: FLAC then WAV with word times, refused, then FLAC timing passages"),
           [&] { return TranscriptionChecks::quoted(firstAsked); });
    const QList<QStringList> times = granularitiesOf(sent);
    bool passagesTaken = true;
    // Each request must either ask for words, and so be one that was refused, or ask for passages
    // alone in FLAC. A WAV request for passages alone would fail: it would mean that a part kept
    // the fallback format although the format wasn't to blame.
    for (qsizetype i = 0; i < sent.size(); ++i)
        passagesTaken = passagesTaken
                        && (times[i].contains(QStringLiteral("word"))
                            || (times[i] == QStringList{"segment"} && sent[i].format == QLatin1String("flac")));
    check(passagesTaken, QStringLiteral("every part taken went as FLAC timing passages"), [&] {
        QStringList shown;
        for (const QStringList& each : times)
            shown.append(TranscriptionChecks::quoted(each));
        return TranscriptionChecks::quoted(formatsOf(sent)) + QLatin1Char(' ') + TranscriptionChecks::listed(shown);
    });
    const QSet<SpeechOption> remembered = refusals->store().options(wordless);
    // Remembering a format here too would keep later runs off FLAC for no reason, so the set must
    // hold this one option and nothing else.
    check(remembered == QSet<SpeechOption>{SpeechOption::wordTimestamps},
           QStringLiteral("the word times are remembered as refused, not the formats"), [&] { return optionsText(remembered); });
    const QList<LogLine> lines = log->collected();
    // Other warnings may be logged during the run and don't count here; only those with this
    // beginning must come to exactly one.
    QList<LogLine> wordWarnings;
    for (const LogLine& line : warnings(lines))
        if (line.message.startsWith(QStringLiteral("Wordless Transcriber doesn't")))
            wordWarnings.append(line);
    // The order of the conditions matters: the equal lists prove that there is a first line before
    // it is read, and the details are tested for presence before they are searched.
    check(messages(wordWarnings) == QStringList{QStringLiteral("Wordless Transcriber doesn't time each word: timing each passage instead")}
               && wordWarnings.first().details
               && wordWarnings.first().details->contains(QStringLiteral(
                   "without saying what was wrong (Provider returned 400), and took it with times for passages rather than words")),
           QStringLiteral("logged once, saying the provider didn't say why"), [&] { return messages(lines).join(kLogSeparator); });

    // A new engine on the same store stands for the next transcription. Its limits must already
    // reflect what was learned, before any request is sent.
    const SpeechLimits next = engine(wordless, std::nullopt, refusals, fake)->limits();
    check(!next.wordTimestamps && next.segmentTimestamps && next.audioFormat == SliceFormat::flacMono16k,
           QStringLiteral("the next time: FLAC parts timing passages, asked for at once"));
    refusals->remove();
}

// Covers an endpoint that accepts the request for word times and simply answers without them. Each
// row is transcribed twice with the same store: the first run has to notice and remember what is
// lacking, the second has to plan and ask accordingly, without a warning.
void OpenRouterSpeechWordTimeChecks::checkIgnoredTimes()
{
    struct Row {
        QString name;
        FakeOpenRouter::Answer answer;
        SpeechOption remembered;
        // The start of the expected warning, after the model's name and a space.
        QString phrase;
    };
    // What is remembered depends on how much came back. Bare text rules out verbose_json
    // altogether, while passages with times rule out only the word times and leave passage times
    // in use.
    const QList<Row> rows{
        {QStringLiteral("Quiet Transcriber"), FakeOpenRouter::Answer::text, SpeechOption::verboseJSON,
         QStringLiteral("gives text only, without times or speakers")},
        {QStringLiteral("Passage Transcriber"), FakeOpenRouter::Answer::segments, SpeechOption::wordTimestamps,
         QStringLiteral("doesn't time each word")},
    };
    const QString recording = clockRecording(QStringLiteral("Quiet Call.m4a"), 150);
    // One store serves both rows; they stay apart because each has a model of its own.
    const auto refusals = isolatedRefusals();
    for (const Row& row : rows) {
        // "Quiet Transcriber" becomes "acme/quiet-transcriber".
        const QString model = QStringLiteral("acme/") + row.name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        const TranscriptionOptions asked = options(model, row.name, 60);
        FakeOpenRouter::Behavior behavior;
        // Kept without the joint answer set on its copy below, because the second run uses it as
        // it is.
        behavior.answer = row.answer;

        // All three parts answer without times, whatever the machine's pace.
        FakeOpenRouter::Behavior together = behavior;
        together.answeredTogether = 3;
        const auto firstFake = endpoint(together);
        const auto firstLog = std::make_shared<Recorder<LogLine>>();
        const Run first = transcribe(service(firstLog), recording, asked, engine(model, std::nullopt, refusals, firstFake));
        const QSet<SpeechOption> remembered = refusals->store().options(model);
        // The store is read before the second run, so the option can only come from the first
        // run's answers.
        check(segmentText(Transcript::parse(first.text)) == dialogText() && remembered == QSet<SpeechOption>{row.remembered},
               row.name + QStringLiteral(": the first transcription is whole, and the model is remembered not to time words"),
               [&] { return TranscriptionChecks::describe(first.result) + QStringLiteral("; ") + optionsText(remembered); });
        const QList<LogLine> warned = warnings(firstLog->collected());
        // The most parts the fake had at once. Unless it is 3, a single warning would prove
        // little, as a later part could have started when the option was already remembered.
        const int heard = firstFake->state().most;
        check(heard == 3 && countStartingWith(messages(warned), row.name + QLatin1Char(' ') + row.phrase) == 1
                   && std::any_of(warned.begin(), warned.end(),
                                  [](const LogLine& line) { return line.details && line.details->contains(QStringLiteral("Ask Again")); }),
               row.name + QStringLiteral(": logged once, however many parts answered without times"),
               [&] { return QStringLiteral("%1 parts at once: ").arg(heard) + messages(warned).join(kLogSeparator); });

        const auto secondFake = endpoint(behavior);
        const auto secondLog = std::make_shared<Recorder<LogLine>>();
        transcribe(service(secondLog), recording, asked, engine(model, std::nullopt, refusals, secondFake));
        // Sorted by start because the parts run side by side and may arrive in any order.
        const QList<FakeOpenRouter::Sent> sent = byStart(secondFake->state().requests);
        // mid gives an empty list when nothing was sent, where first would need an entry; the
        // conditions below test for that before reading it.
        const QList<FakeOpenRouter::Sent> opening = sent.mid(0, 1);
        // After bare text the field must be gone entirely; after passages it stays, asking for
        // segments alone.
        const bool openingAsked = !opening.isEmpty()
                                  && (row.remembered == SpeechOption::verboseJSON
                                          ? !opening.first().fields.contains(QStringLiteral("response_format"))
                                          : granularitiesOf(opening).first() == QStringList{"segment"});
        // 150 s split evenly gives 0, 50 and 100. An overlapping plan would show 30 and 80
        // instead, and a part sent twice would make the list longer.
        check(tenths(startsOf(sent)) == QList<double>{0, 50, 100} && openingAsked,
               row.name + QStringLiteral(": the next time, three parts end to end, each sent once, without asking for word times"), [&] {
                   QStringList names = opening.isEmpty() ? QStringList() : opening.first().fields.keys();
                   names.sort();
                   return TranscriptionChecks::numbers(startsOf(sent)) + QLatin1Char(' ') + TranscriptionChecks::quoted(names);
               });
        const QList<LogLine> secondLines = secondLog->collected();
        // The second run has its own recorder, so the first run's warning can't appear here.
        check(warnings(secondLines).isEmpty(), row.name + QStringLiteral(": and nothing to warn about"),
               [&] { return messages(secondLines).join(kLogSeparator); });
    }
    refusals->remove();
}

} // namespace pm
