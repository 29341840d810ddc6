/*
 * Cuts a scripted four-person conversation into twelve slices, hands them to the real assembler
 * with made-up speaker labels, and compares the names that come out with who really spoke. No
 * audio or request is involved, so the outcome rests on the words, their times and the overlap.
 * The script runs 20 s past the last slice, which the word count allows for. A second check parses
 * three transcripts with different headers and renders them again.
 */
#include "SelfTests/Transcription/OpenRouterSpeechLinkingChecks.h"

#include "Transcription/Transcript.h"
#include "Transcription/TranscriptAssembler.h"
#include "Transcription/TranscriptionService.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace pm {

namespace {

// A conversation of four people taking turns of 4 s, 8 words each, half a second apart.
constexpr int kTurns = 185;
constexpr int kWordsPerTurn = 8;
constexpr int kPeople = 4;
// Equals kWordsPerTurn * kWordSeconds (8 * 0.5 = 4), so a turn ends as the next begins; change the
// three together. A round of the four people takes 16 s: an overlap of 20 s hears them all, one of
// 10 s can't.
constexpr double kTurnSeconds = 4;
constexpr double kWordSeconds = 0.5;
constexpr int kSlices = 12;
constexpr double kSliceSeconds = 60;

struct ScriptWord {
    QString text;
    int person = 0;
    double start = 0;
};

QList<ScriptWord> conversation()
{
    QList<ScriptWord> words;
    for (int turn = 0; turn < kTurns; ++turn) {
        // Texts are numbered through the whole script, so a word alone tells who said it: turn 5,
        // k 2 gives w42, person 1, at 21 s.
        for (int k = 0; k < kWordsPerTurn; ++k)
            words.append({QStringLiteral("w%1").arg(turn * kWordsPerTurn + k), turn % kPeople, turn * kTurnSeconds + k * kWordSeconds});
    }
    return words;
}

// Twelve slices of 60 s, each after the first re-including `overlap` seconds; every slice
// labels the same person differently, and the odd ones hear everything 0.12 s late.
TranscriptAssembler::Result twelveSlices(const QList<ScriptWord>& script, double overlap)
{
    QList<TranscriptAssembler::Part> parts;
    for (int a = 0; a < kSlices; ++a) {
        // With an overlap of 20, slice 1 covers 60 to 120 s while its audio begins at 40 s. Slice
        // 0 has nothing before it to re-include.
        const AudioSlice slice{kSliceSeconds * a, kSliceSeconds * (a + 1), a == 0 ? 0 : kSliceSeconds * a - overlap};
        SliceTranscription transcription;
        QStringList texts;
        for (const ScriptWord& word : script) {
            // The range is half-open: a word starting at exactly 60 s is left to slice 1.
            if (word.start < slice.audioStart || word.start >= slice.end)
                continue;
            // Times count from the slice's own audio: the word at 40 s is at 40 in slice 0 and at
            // 0.12 in slice 1. Neighbouring slices differ in parity, so matching has to bear the
            // 0.12 s at every boundary.
            const double start = word.start - slice.audioStart + (a % 2 == 1 ? 0.12 : 0);
            // Person 0 is spk_0 in slice 0 and spk_1 in slice 1, where spk_0 is person 3: going by
            // the labels would mix people up.
            transcription.words.append({word.text, QStringLiteral("spk_%1").arg((word.person + a) % kPeople), start, start + 0.4});
            texts.append(word.text);
        }
        transcription.text = texts.join(QLatin1Char(' '));
        parts.append({slice, transcription});
    }
    const TranscriptAssembler assembler{true, true, overlap, std::nullopt};
    return assembler.assemble(parts);
}

// A segment without a speaker counts as the empty name, so it adds to the total and fails a check
// for exactly four.
QSet<QString> speakerNames(const QList<Transcript::Segment>& segments)
{
    QSet<QString> names;
    for (const Transcript::Segment& segment : segments)
        names.insert(segment.speaker.value_or(QString()));
    return names;
}

QString boundariesText(const QList<SpeakerLinker::Report::Boundary>& boundaries)
{
    QStringList shown;
    for (const SpeakerLinker::Report::Boundary& each : boundaries)
        shown.append(QStringLiteral("{matched %1, linked %2, new %3}").arg(each.matchedWords).arg(each.linkedSpeakers).arg(each.newSpeakers));
    return TranscriptionChecks::listed(shown);
}

} // namespace

void OpenRouterSpeechLinkingChecks::checkTwelveSlices()
{
    const QList<ScriptWord> script = conversation();
    // The script's own answer, A to D by word text; it relies on the texts being unique.
    QMap<QString, QString> trueName;
    for (const ScriptWord& word : script)
        trueName.insert(word.text, QString(QChar(u'A' + word.person)));

    const TranscriptAssembler::Result wide = twelveSlices(script, 20);
    QMap<QString, QSet<QString>> seen;
    qsizetype wordCount = 0;
    // A segment is credited to whoever spoke its first word, and the names it carries are gathered
    // per true person. The words are counted along the way to find repeats and gaps.
    for (const Transcript::Segment& segment : wide.segments) {
        const QStringList words = segment.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        wordCount += words.size();
        if (!words.isEmpty() && trueName.contains(words.first()))
            seen[trueName.value(words.first())].insert(segment.speaker.value_or(QString()));
    }
    // One name per person isn't enough, since two people could share it. The union has four names
    // only if the four differ.
    QSet<QString> together;
    for (const QSet<QString>& names : seen)
        together.unite(names);
    check(speakerNames(wide.segments).size() == kPeople && seen.size() == kPeople
               && std::all_of(seen.begin(), seen.end(), [](const QSet<QString>& names) { return names.size() == 1; })
               && together.size() == kPeople,
           QStringLiteral("20 s re-included: the 4 speakers stay 4 across 11 boundaries, each always under the same name"), [&] {
               QStringList shown;
               for (auto it = seen.begin(); it != seen.end(); ++it) {
                   QStringList names(it.value().begin(), it.value().end());
                   names.sort();
                   shown.append(it.key() + QStringLiteral(": ") + TranscriptionChecks::listed(names));
               }
               return TranscriptionChecks::listed(shown);
           });

    // The script lasts 185 * 4 = 740 s and the slices end at 720 s, so 180 turns, or 1440 words,
    // are expected. A word kept twice from an overlap raises the count, a lost one lowers it.
    const qsizetype heard = std::count_if(script.begin(), script.end(),
                                          [](const ScriptWord& word) { return word.start < kSlices * kSliceSeconds; });
    const QList<SpeakerLinker::Report::Boundary> boundaries =
        wide.linking ? wide.linking->boundaries : QList<SpeakerLinker::Report::Boundary>();
    check(wordCount == heard && wide.linking && boundaries.size() == kSlices - 1
               && std::all_of(boundaries.begin(), boundaries.end(),
                              [](const auto& each) { return each.linkedSpeakers == kPeople && each.newSpeakers == 0; }),
           QStringLiteral("every word once, every boundary linking all four"),
           [&] { return QStringLiteral("%1 words, ").arg(wordCount) + boundariesText(boundaries); });

    // Before 60 s, 10 s of overlap holds the end of turn 12 and turns 13 and 14: persons 0, 1 and
    // 2. Person 3 speaks again at 60 s with nothing to link to, hence at least a fifth name.
    const qsizetype narrowNames = speakerNames(twelveSlices(script, 10).segments).size();
    check(narrowNames >= 5, QStringLiteral("with 10 s, whoever is silent in an overlap comes back as a new speaker"),
           [narrowNames] { return QStringLiteral("%1 speakers").arg(narrowNames); });

    // Pins the limit on both sides: 300 s still gets the long overlap, 300.5 s doesn't.
    check(TranscriptionService::overlap(300) == 20 && TranscriptionService::overlap(300.5) == 10,
           QStringLiteral("parts of 5 minutes or less re-include 20 s, longer ones 10 s"));
}

void OpenRouterSpeechLinkingChecks::checkHeaders()
{
    const QString body = QStringLiteral("[00:00:03] Speaker 1: Hello everyone.\n[00:00:12] Speaker 2: Hi!\n");
    const QString oldest = QStringLiteral("2026-09-26 14.03 Google Meet\n"
                                          "Transcribed with gemini-3.5-transcribe \u00B7 26 Sep 2026 \u00B7 47 min\n\n")
                           + body;
    const QString named = QStringLiteral("2026-09-30 10.00 Google Meet\n"
                                         "Transcribed with Gemini 3.5 Transcribe via OpenRouter \u00B7 30 Sep 2026 \u00B7 47 min "
                                         "\u00B7 12 parts\n\n")
                          + body;
    const QString current = QStringLiteral("2026-10-08 10.00 Google Meet\n") + Transcript::signature()
                            + QStringLiteral(" and Gemini 3.5 Transcribe via OpenRouter \u00B7 8 Oct 2026 \u00B7 47 min \u00B7 12 parts\n\n")
                            + body + QLatin1Char('\n') + Transcript::signature() + QLatin1Char('\n');
    const QList<QString> texts{oldest, named, current};
    QList<Transcript> parsed;
    for (const QString& text : texts)
        parsed.append(Transcript::parse(text));

    // The oldest transcript is the reference for the other two. The header has two lines, so the
    // blank line after it isn't counted, and [00:00:03] must read as 3 s.
    const QList<Transcript::Segment>& segments = parsed[0].segments;
    check(std::all_of(parsed.begin(), parsed.end(), [&](const Transcript& t) { return t.header.size() == 2 && t.segments == segments; })
               && parsed[0].speakers() == QList<QString>{"Speaker 1", "Speaker 2"} && !segments.isEmpty() && segments[0].start == 3,
           QStringLiteral("the three headers are read as headers, and the lines after them the same way"));
    check(!parsed[0].footer && !parsed[1].footer && parsed[2].footer == Transcript::signature(),
           QStringLiteral("the last line naming the app is the footer, on the transcripts that have it"));
    // Compares the full text, so rendering mustn't add a footer or rewrite the model line of a
    // transcript that came without them.
    bool unchanged = true;
    for (qsizetype i = 0; unchanged && i < texts.size(); ++i)
        unchanged = parsed[i].render() == texts[i];
    check(unchanged, QStringLiteral("and written back unchanged"));
}

} // namespace pm
