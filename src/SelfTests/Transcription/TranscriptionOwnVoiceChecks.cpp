/*
 * Checks how TranscriptAssembler decides which words belong to the person at the microphone, from
 * a scripted answer and the spans in which the microphone was active. Small helpers turn a script
 * into an answer of one slice, made of words or of timed passages, and run the assembler on it.
 * The outcome is compared as printed lines, as a list of speakers or as the report that comes with
 * the result. The sections share only constants and the greetings script, so none depends on
 * another having run.
 */
#include "SelfTests/Transcription/TranscriptionOwnVoiceChecks.h"

#include "Transcription/TranscriptAssembler.h"

namespace pm {

namespace {

using ActivitySpans = QList<MicrophoneActivity::Interval>;
using Utterance = TranscriptionChecks::Utterance;
using Outcome = OwnVoiceReport::Outcome;

// The accented letters make the name go through the assembler and the printed lines as more than
// plain ASCII.
const QString kName = QStringLiteral("H\u00E9l\u00E8ne");
const QString kSpk0 = QStringLiteral("spk_0");
const QString kSpk1 = QStringLiteral("spk_1");
const QString kSpk2 = QStringLiteral("spk_2");
const QString kSpk3 = QStringLiteral("spk_3");

// Assembles the utterances as the answer to a single slice. With times off, the words carry no
// start and the assembler is told to expect none; with diarization off, the answer may still hold
// speakers, which the assembler then has to ignore.
TranscriptAssembler::Result assembled(const QList<Utterance>& utterances, const ActivitySpans& activity,
                                      const QString& name = kName, bool diarization = true, bool times = true)
{
    const SliceTranscription answer = ScriptedSpeech::transcription(utterances, 0, times, TranscriptionChecks::kWordStep);
    // Stays at -1 when no word has a start. The slice then ends at 1; otherwise it ends one second
    // after the last word's start, so every word begins inside it. With a last start of 10, it
    // would run from 0 to 11.
    double latest = -1;
    for (const TranscribedWord& word : answer.words) {
        if (word.start)
            latest = std::max(latest, *word.start);
    }
    const TranscriptAssembler assembler{diarization, times, times ? 10.0 : 0.0,
                                        OwnVoice{name, MicrophoneActivity(activity)}};
    return assembler.assemble({{{0, latest < 0 ? 1 : latest + 1, 0}, answer}});
}

// The same for an answer that has passages and no words. The assembler is told there are no word
// times, yet the lines expected from it are stamped, so the stamps must come from the passages'
// own starts. The slice runs from 0 to 10, which has to hold every passage given.
QStringList passages(const QList<TranscribedSegment>& passages, const ActivitySpans& activity, bool diarization)
{
    SliceTranscription answer;
    QStringList texts;
    for (const TranscribedSegment& passage : passages)
        texts.append(passage.text);
    answer.text = texts.join(QLatin1Char(' '));
    answer.segments = passages;
    const TranscriptAssembler assembler{diarization, false, 0, OwnVoice{kName, MicrophoneActivity(activity)}};
    return TranscriptionChecks::lines(assembler.assemble({{{0, 10, 0}, answer}}).segments);
}

// Spells out a report for failure messages; "nil" stands for a result without one.
QString written(const std::optional<OwnVoiceReport>& report)
{
    if (!report)
        return QStringLiteral("nil");
    // Indexed by the numeric value of the outcome's kind, so the names must follow the order of
    // the enumeration and there must be one for each kind.
    static const char* const kinds[] = {"speakers", "noSpeakerMatched", "times", "noTimes", "noActivity"};
    const Outcome& outcome = report->outcome;
    QString kind = QLatin1String(kinds[int(outcome.kind)]);
    if (outcome.kind == Outcome::Kind::speakers)
        kind += QStringLiteral("(matched: %1, of: %2)").arg(outcome.matched).arg(outcome.of);
    else if (outcome.kind == Outcome::Kind::noSpeakerMatched)
        kind += QStringLiteral("(of: %1)").arg(outcome.of);
    // The first call fills %1 and %2 in one pass, so a percent sign in the kind can't disturb the
    // name; the second fills the marker left, %3.
    return QStringLiteral("OwnVoiceReport(outcome: %1, name: %2, lines: %3)").arg(kind, report->name).arg(report->lines);
}

QString linesAndReport(const TranscriptAssembler::Result& result)
{
    return TranscriptionChecks::listed(TranscriptionChecks::lines(result.segments)) + QLatin1Char(' ') + written(result.ownVoice);
}

QList<std::optional<QString>> speakersOf(const TranscriptAssembler::Result& result)
{
    QList<std::optional<QString>> speakers;
    for (const Transcript::Segment& segment : result.segments)
        speakers.append(segment.speaker);
    return speakers;
}

QString speakerList(const QList<std::optional<QString>>& speakers)
{
    QStringList shown;
    for (const std::optional<QString>& speaker : speakers)
        shown.append(speaker.value_or(QStringLiteral("nil")));
    return TranscriptionChecks::listed(shown);
}

// Compares the whole report: outcome, name and number of lines. The name is fixed to kName, so
// this suits only results assembled under that name; a result without a report is never equal.
bool reports(const TranscriptAssembler::Result& result, const Outcome& outcome, int lines)
{
    return result.ownVoice == OwnVoiceReport{outcome, kName, lines};
}

// Speaker 2 greets, the person answers, Speaker 2 again.
QList<Utterance> greetings()
{
    // The model's spk_2 speaks first on purpose: others are numbered by their order in the
    // transcript, not by the model's label, so spk_2 has to come out as Speaker 1. The person's
    // turn starts at 6 s, inside the activity of 5.5 to 8.5 s most callers pass.
    return {{kSpk2, 1, QStringLiteral("Hi there, how are you doing today?")},
            {kSpk1, 6, QStringLiteral("Fine thanks, and you my friend?")},
            {kSpk2, 10, QStringLiteral("Great to hear it, really.")}};
}

// Speakers given by the model: those mostly at the microphone are the person.
void checkOwnVoiceSpeakers(TranscriptionChecks& checks)
{
    const QList<Utterance> u1 = greetings();
    const QList<Utterance> u2{{kSpk1, 0, QStringLiteral("One two three four five six.")},
                              {kSpk2, 5, QStringLiteral("Seven eight nine ten eleven twelve.")},
                              {kSpk3, 10, QStringLiteral("Hello from the other side, friends.")}};
    const QList<Utterance> u3{{kSpk1, 0, QStringLiteral("One two three four five six seven eight nine ten.")},
                              {kSpk2, 5, QStringLiteral("A b c d e f g h i j.")}};
    const QList<Utterance> u4{{kSpk1, 0, QStringLiteral("I think we should ship it this week, honestly.")},
                              {kSpk2, 1.4, QStringLiteral("Oh really?")},
                              {kSpk1, 2.2, QStringLiteral("Yes, really, the tests are green and the docs are done.")}};

    // The activity covers the middle turn only, so one of the two speakers is the person, with a
    // single line.
    const TranscriptAssembler::Result named = assembled(u1, {{5.5, 8.5}});
    const QStringList namedLines = TranscriptionChecks::lines(named.segments);
    checks.check(namedLines == QStringList{QStringLiteral("[00:00:01] Speaker 1: Hi there, how are you doing today?"),
                                            QStringLiteral("[00:00:06] H\u00E9l\u00E8ne: Fine thanks, and you my friend?"),
                                            QStringLiteral("[00:00:10] Speaker 1: Great to hear it, really.")},
                  QStringLiteral("the speaker who spoke into the microphone is named, the other is Speaker 1"),
                  [&] { return TranscriptionChecks::listed(namedLines); });
    checks.check(reports(named, Outcome::speakers(1, 2), 1), QStringLiteral("reported: 1 of 2 speakers matched, 1 line"),
                  [&] { return written(named.ownVoice); });

    // Each span covers the start of one speaker's sentence. Both become the same person, so their
    // turns, 5 s apart, join into one line stamped with the first start. The third speaker is then
    // the only other and gets number 1.
    const TranscriptAssembler::Result both = assembled(u2, {{0, 2}, {5, 7}});
    checks.check(TranscriptionChecks::lines(both.segments)
                          == QStringList{QStringLiteral("[00:00:00] H\u00E9l\u00E8ne: One two three four five six. Seven eight nine "
                                                        "ten eleven twelve."),
                                         QStringLiteral("[00:00:10] Speaker 1: Hello from the other side, friends.")}
                      && both.ownVoice && both.ownVoice->outcome == Outcome::speakers(2, 3),
                  QStringLiteral("two speakers mostly at the microphone are both the person"), [&] { return linesAndReport(both); });

    // The activity ends at 1.5 s, when the first speaker is still within a sentence of ten words,
    // so only a part of that speaker's words falls inside it. That mustn't be enough for a match:
    // both speakers keep numbers, and the report counts 2 speakers and no lines.
    const TranscriptAssembler::Result below = assembled(u3, {{0, 1.5}});
    checks.check(TranscriptionChecks::lines(below.segments)
                          == QStringList{QStringLiteral("[00:00:00] Speaker 1: One two three four five six seven eight nine ten."),
                                         QStringLiteral("[00:00:05] Speaker 2: A b c d e f g h i j.")}
                      && reports(below, Outcome::noSpeakerMatched(2), 0),
                  QStringLiteral("below the share threshold, the speakers are left as the model gave them"),
                  [&] { return linesAndReport(below); });

    // The activity runs from 0 to 7 s and so includes the start of both speakers' words. Time
    // alone would make the two-word speaker the person as well; the count of words has to prevent
    // it. The stamps drop fractions: 1.4 s is shown as 1 and 2.2 s as 2.
    const QStringList fewWords = TranscriptionChecks::lines(assembled(u4, {{0, 7}}).segments);
    checks.check(fewWords == QStringList{QStringLiteral("[00:00:00] H\u00E9l\u00E8ne: I think we should ship it this week, honestly."),
                                          QStringLiteral("[00:00:01] Speaker 1: Oh really?"),
                                          QStringLiteral("[00:00:02] H\u00E9l\u00E8ne: Yes, really, the tests are green and the docs "
                                                         "are done.")},
                  QStringLiteral("a speaker with too few words to judge stays another speaker"),
                  [&] { return TranscriptionChecks::listed(fewWords); });
}

// Without diarization, or without speakers from the model: the person's words and the others', in turns.
void checkOwnVoiceTurns(TranscriptionChecks& checks)
{
    const QList<Utterance> u5{{kSpk1, 0, QStringLiteral("We should ship it this week.")},
                              {kSpk2, 3, QStringLiteral("I agree, let's do it.")},
                              {kSpk1, 6, QStringLiteral("Great, thanks everyone.")}};
    // The copy gets its own data when the loop first changes it, so u5 keeps its speakers.
    QList<Utterance> u5Unlabeled = u5;
    for (Utterance& utterance : u5Unlabeled)
        utterance.speaker.reset();

    // The words still carry spk_1 and spk_2, but with diarization off only their times may count.
    // The span from 2.8 to 4.8 s takes in the sentence that starts at 3 s; the turns before and
    // after it both become "Others", without numbers.
    const TranscriptAssembler::Result byTimes = assembled(u5, {{2.8, 4.8}}, kName, false);
    const QStringList byTimesLines = TranscriptionChecks::lines(byTimes.segments);
    checks.check(byTimesLines == QStringList{QStringLiteral("[00:00:00] Others: We should ship it this week."),
                                              QStringLiteral("[00:00:03] H\u00E9l\u00E8ne: I agree, let's do it."),
                                              QStringLiteral("[00:00:06] Others: Great, thanks everyone.")}
                      && reports(byTimes, Outcome::times(), 1),
                  QStringLiteral("without diarization: the person's words and \u201COthers\u201D, in turns"),
                  [&] { return linesAndReport(byTimes); });

    // Here diarization is on but no word has a speaker, so the assembler has to fall back to the
    // times. It is compared with the lines above, which are themselves checked against fixed text.
    const QStringList noLabels = TranscriptionChecks::lines(assembled(u5Unlabeled, {{2.8, 4.8}}).segments);
    checks.check(noLabels == byTimesLines, QStringLiteral("the same when the model gave no speakers although asked"),
                  [&] { return TranscriptionChecks::listed(noLabels); });
}

// Answers of timed passages instead of words.
void checkOwnVoicePassages(TranscriptionChecks& checks)
{
    // The second speaker's passages last 2.0 s (1.5 to 3.5) and 1.4 s (3.6 to 5.0), all within 1.4
    // to 5.2 s. The first speaker's end at 1.2 s and start again at 5.5 s, so they lie wholly
    // outside.
    const QStringList withSpeakers =
        passages({{QStringLiteral("Hello there."), kSpk0, 0, 1.2},
                  {QStringLiteral("Hi, nice to see you all again today."), kSpk1, 1.5, 3.5},
                  {QStringLiteral("How are you doing?"), kSpk1, 3.6, 5.0},
                  {QStringLiteral("Fine."), kSpk0, 5.5, 6.5}},
                 {{1.4, 5.2}}, true);
    checks.check(withSpeakers == QStringList{QStringLiteral("[00:00:00] Speaker 1: Hello there."),
                                              QStringLiteral("[00:00:01] H\u00E9l\u00E8ne: Hi, nice to see you all again today. "
                                                             "How are you doing?"),
                                              QStringLiteral("[00:00:05] Speaker 1: Fine.")},
                  QStringLiteral("with passages and speakers: 3.4 s of passages within the activity make the person"),
                  [&] { return TranscriptionChecks::listed(withSpeakers); });

    // Each passage is judged by itself here. "Mostly mine." has 1.6 of its 2.0 s before the
    // activity ends at 5.2 s, so it is the person's and joins the line before it. "Half theirs."
    // has only 0.2 of its 2.0 s inside and goes to the others.
    const QStringList withoutSpeakers =
        passages({{QStringLiteral("Hello there."), std::nullopt, 0, 1.2},
                  {QStringLiteral("Hi, nice to see you all again today."), std::nullopt, 1.5, 3.5},
                  {QStringLiteral("Mostly mine."), std::nullopt, 3.6, 5.6},
                  {QStringLiteral("Half theirs."), std::nullopt, 5.0, 7.0}},
                 {{1.4, 5.2}}, false);
    checks.check(withoutSpeakers == QStringList{QStringLiteral("[00:00:00] Others: Hello there."),
                                                 QStringLiteral("[00:00:01] H\u00E9l\u00E8ne: Hi, nice to see you all again today. "
                                                                "Mostly mine."),
                                                 QStringLiteral("[00:00:05] Others: Half theirs.")},
                  QStringLiteral("with passages and no speakers: a passage is the person's when more than half of it is within the "
                                 "activity"),
                  [&] { return TranscriptionChecks::listed(withoutSpeakers); });
}

// Nothing to go by: no times, or no activity.
void checkOwnVoiceUnknown(TranscriptionChecks& checks)
{
    const QList<Utterance> u1 = greetings();
    // The same script assembled without a person to look for; both cases below must leave the
    // speakers as they are here.
    const QList<Transcript::Segment> plain = TranscriptionChecks::assemble(u1, true, TranscriptionChecks::kWordStep);
    // There is activity to compare with, but no word has a time. The segments then differ from the
    // plain ones in their starts, so only speakers and texts are compared.
    const TranscriptAssembler::Result untimed = assembled(u1, {{5.5, 8.5}}, kName, true, false);
    QList<std::pair<std::optional<QString>, QString>> untimedTurns;
    QList<std::pair<std::optional<QString>, QString>> plainTurns;
    for (const Transcript::Segment& segment : untimed.segments)
        untimedTurns.append({segment.speaker, segment.text});
    for (const Transcript::Segment& segment : plain)
        plainTurns.append({segment.speaker, segment.text});
    checks.check(untimedTurns == plainTurns && reports(untimed, Outcome::noTimes(), 0),
                  QStringLiteral("without times, nothing is labeled and the report says so"), [&] { return linesAndReport(untimed); });

    // Here the words are timed and the activity is empty. The starts are the same as in the plain
    // result, so whole segments can be compared.
    const TranscriptAssembler::Result silent = assembled(u1, {});
    checks.check(silent.segments == plain && reports(silent, Outcome::noActivity(), 0),
                  QStringLiteral("without activity, nothing is labeled and the report says so"), [&] { return linesAndReport(silent); });
}

// The name the person is shown by, and the numbers of the others around it.
void checkOwnVoiceNames(TranscriptionChecks& checks)
{
    const QList<Utterance> u1 = greetings();
    const QList<Utterance> u6{{kSpk1, 0, QStringLiteral("First to speak, five words here.")},
                              {kSpk2, 3, QStringLiteral("Second to speak, that is me.")},
                              {kSpk3, 6, QStringLiteral("Third to speak, the last one.")}};

    // In the greetings script the second segment is the person's. Fewer than two segments give no
    // speaker, so the check fails instead of reading past the end.
    const auto secondSpeaker = [](const TranscriptAssembler::Result& result) {
        return result.segments.size() >= 2 ? result.segments[1].speaker : std::nullopt;
    };
    // A printed line puts a colon between speaker and text, so a colon inside the name would blur
    // where the text begins. The outer spaces must go too, and the report has to carry the same
    // cleaned name.
    const TranscriptAssembler::Result cleaned = assembled(u1, {{5.5, 8.5}}, QStringLiteral(" H\u00E9l\u00E8ne: Vantollik "));
    const QString fullName = QStringLiteral("H\u00E9l\u00E8ne Vantollik");
    checks.check(secondSpeaker(cleaned) == fullName && cleaned.ownVoice && cleaned.ownVoice->name == fullName,
                  QStringLiteral("the name is cleaned: no colon, one line"),
                  [&] { return secondSpeaker(cleaned).value_or(QStringLiteral("nil")); });

    // Once the colon and the spaces are removed, nothing is left of this name.
    const TranscriptAssembler::Result nameless = assembled(u1, {{5.5, 8.5}}, QStringLiteral(" : "));
    checks.check(secondSpeaker(nameless) == QLatin1String("Me"), QStringLiteral("an empty name falls back to \u201CMe\u201D"),
                  [&] { return secondSpeaker(nameless).value_or(QStringLiteral("nil")); });

    // The person's turn is the middle one, starting at 3 s. It uses up no number, so the third
    // voice is Speaker 2 and not Speaker 3.
    const QList<std::optional<QString>> around = speakersOf(assembled(u6, {{2.9, 5.5}}));
    checks.check(around == QList<std::optional<QString>>{QStringLiteral("Speaker 1"), kName, QStringLiteral("Speaker 2")},
                  QStringLiteral("the others are Speaker 1 and Speaker 2 around the person"), [&] { return speakerList(around); });

    // The same turns, but the person's own name is now "Speaker 1". That label is taken, so the
    // others start at 2 and go on to 3; otherwise the first voice and the person would share a
    // name.
    const QList<std::optional<QString>> numbered = speakersOf(assembled(u6, {{2.9, 5.5}}, QStringLiteral("Speaker 1")));
    checks.check(numbered
                      == QList<std::optional<QString>>{QStringLiteral("Speaker 2"), QStringLiteral("Speaker 1"),
                                                       QStringLiteral("Speaker 3")},
                  QStringLiteral("a person named like a numbered speaker keeps the name to themselves"),
                  [&] { return speakerList(numbered); });
}

} // namespace

void TranscriptionOwnVoiceChecks::checkOwnVoice()
{
    checkOwnVoiceSpeakers(*this);
    checkOwnVoiceTurns(*this);
    checkOwnVoicePassages(*this);
    checkOwnVoiceUnknown(*this);
    checkOwnVoiceNames(*this);
}

} // namespace pm
