/*
 * Checks how overlapping parts of a transcript are merged and their speaker labels matched, using
 * small scripted transcriptions. The first half calls place and merge directly to see single words
 * and the report; the second runs TranscriptAssembler over the same pair and compares finished
 * lines. Two further pairs cover an overlap without common words and parts without times.
 */
#include "SelfTests/Transcription/TranscriptionLinkingChecks.h"

#include "Transcription/SpeakerLinker.h"
#include "Transcription/TranscriptAssembler.h"

namespace pm {

namespace {


// Spells out a report as text for the detail of a failed comparison.
QString written(const SpeakerLinker::Report& report)
{
    QStringList boundaries;
    for (const SpeakerLinker::Report::Boundary& boundary : report.boundaries)
        boundaries.append(QStringLiteral("{matchedWords %1, linkedSpeakers %2, newSpeakers %3}")
                              .arg(boundary.matchedWords)
                              .arg(boundary.linkedSpeakers)
                              .arg(boundary.newSpeakers));
    return QStringLiteral("boundaries [%1], speakerCount %2").arg(boundaries.join(QStringLiteral(", "))).arg(report.speakerCount);
}

} // namespace

void TranscriptionLinkingChecks::checkLinking()
{
    const QString spk1 = QStringLiteral("spk_1");
    const QString spk2 = QStringLiteral("spk_2");
    const QString spk3 = QStringLiteral("spk_3");
    // The second part's audio starts at 40 s, so 40 to 50 s is heard twice. There its labels are
    // swapped: its spk_1 says what the first part gives to spk_2, and the other way round. Its
    // times are 0.1 s later, so matching can't depend on equal times.
    const QList<TranscriptAssembler::Part> pair{
        {{0, 50, 0},
         ScriptedSpeech::transcription({{spk1, 30, QStringLiteral("We should ship it this week.")},
                                        {spk2, 42, QStringLiteral("I agree, let's do it.")},
                                        {spk1, 46, QStringLiteral("Great, thanks everyone.")}},
                                       0, true, kWordStep)},
        {{50, 100, 40},
         ScriptedSpeech::transcription({{spk1, 42.1, QStringLiteral("I agree, let's do it.")},
                                        {spk2, 46.1, QStringLiteral("Great, thanks everyone.")},
                                        {spk3, 55, QStringLiteral("Hello, sorry to interrupt.")},
                                        {spk2, 60, QStringLiteral("No worries.")}},
                                       40, true, kWordStep)},
    };

    QList<QList<PlacedWord>> placed;
    // Each part's times count from the start of its own audio. Shifting by audioStart puts both on
    // the call's clock: 2.1 s in the second part becomes 42.1 s. The index is kept with each word
    // as its part.
    for (int index = 0; index < pair.size(); ++index)
        placed.append(TranscriptAssembler::place(pair[index].transcription.shifted(pair[index].slice.audioStart), index));
    // The slices start at 0 and 50 s and overlap by 10 s, matching the pair above.
    const SpeakerLinker::Merged merged = SpeakerLinker::merge(placed, {0, 50}, 10, true);
    QStringList keys;
    for (const PlacedWord& word : merged.words)
        keys.append(word.key);
    // Keys are lower case without punctuation, so "let's" is compared as "lets". Each part has 14
    // words, 8 of them shared, which leaves 28 - 8 = 20.
    check(keys == QStringLiteral("we should ship it this week i agree lets do it great thanks everyone hello sorry to "
                                  "interrupt no worries")
                       .split(QLatin1Char(' ')),
           QStringLiteral("each overlapped word is kept once"), [&] { return keys.join(QLatin1Char(' ')); });

    const auto partOf = [&](const QString& key) {
        // Finds the first word with the key, so it suits only words that occur once, unlike "it".
        // A missing word gives -1, which matches no part and fails the check.
        const auto found = std::find_if(merged.words.begin(), merged.words.end(),
                                        [&](const PlacedWord& word) { return word.key == key; });
        return found == merged.words.end() ? -1 : found->part;
    };
    // "great" starts at 46 s, close to the middle, and is the last word taken from the first part.
    // The words after it come from the second.
    check(partOf(QStringLiteral("great")) == 0 && partOf(QStringLiteral("thanks")) == 1,
           QStringLiteral("cut at the matched word nearest the middle of the overlap (45 s)"));

    const SpeakerLinker::Report expectedReport{{{8, 2, 1}}, 3};
    check(merged.report == expectedReport, QStringLiteral("8 words matched, 2 labels linked, 1 new speaker"),
           [&] { return written(merged.report); });

    // The third line joins words from both sides of the cut, which works only if both labels
    // became Speaker 1. "No worries" carries spk_2 in the second part and goes to Speaker 1 too.
    const QStringList linked = lines(TranscriptAssembler{true, true, 10, std::nullopt}.assemble(pair).segments);
    check(linked == QStringList{QStringLiteral("[00:00:30] Speaker 1: We should ship it this week."),
                                 QStringLiteral("[00:00:42] Speaker 2: I agree, let's do it."),
                                 QStringLiteral("[00:00:46] Speaker 1: Great, thanks everyone."),
                                 QStringLiteral("[00:00:55] Speaker 3: Hello, sorry to interrupt."),
                                 QStringLiteral("[00:01:00] Speaker 1: No worries.")},
           QStringLiteral("swapped labels are linked back to the same speakers"), [&] { return listed(linked); });

    // The same pair without speakers: the words are still matched, so the repeated sentences are
    // dropped.
    const QStringList unlabeled = lines(TranscriptAssembler{false, true, 10, std::nullopt}.assemble(pair).segments);
    check(unlabeled == QStringList{QStringLiteral("[00:00:30] We should ship it this week."),
                                    QStringLiteral("[00:00:42] I agree, let's do it."),
                                    QStringLiteral("[00:00:46] Great, thanks everyone."),
                                    QStringLiteral("[00:00:55] Hello, sorry to interrupt."),
                                    QStringLiteral("[00:01:00] No worries.")},
           QStringLiteral("timestamps without diarization: duplicates removed, no speakers"), [&] { return listed(unlabeled); });

    // Nothing is said between 40 and 50 s, so there is nothing to match. Both parts use spk_1, yet
    // an equal label alone doesn't make them one speaker.
    const TranscriptAssembler::Result apart = TranscriptAssembler{true, true, 10, std::nullopt}.assemble(
        {{{0, 50, 0}, ScriptedSpeech::transcription({{spk1, 10, QStringLiteral("Before the break.")}}, 0, true, kWordStep)},
         {{50, 100, 40}, ScriptedSpeech::transcription({{spk1, 55, QStringLiteral("After the break.")}}, 40, true, kWordStep)}});
    const QStringList apartLines = lines(apart.segments);
    // One boundary with 0 matched words, 0 linked speakers and 1 new one.
    const QList<SpeakerLinker::Report::Boundary> unmatched{{0, 0, 1}};
    check(apartLines == QStringList{QStringLiteral("[00:00:10] Speaker 1: Before the break."),
                                     QStringLiteral("[00:00:55] Speaker 2: After the break.")}
               && apart.linking && apart.linking->boundaries == unmatched,
           QStringLiteral("without matched words, labels become new speakers"), [&] { return listed(apartLines); });

    // Without times or overlap nothing can be matched, so here equal labels do mean one speaker
    // and no linking report is made. Numbers follow first appearance: spk_2 speaks first and
    // becomes Speaker 1, spk_1 becomes Speaker 2.
    const TranscriptAssembler::Result untimed = TranscriptAssembler{true, false, 0, std::nullopt}.assemble(
        {{{0, 50, 0}, ScriptedSpeech::transcription({{spk2, 0, QStringLiteral("First part.")}}, 0, false, kWordStep)},
         {{50, 100, 50},
          ScriptedSpeech::transcription({{spk1, 0, QStringLiteral("Second part.")}, {spk2, 0, QStringLiteral("Back to me.")}},
                                        0, false, kWordStep)}});
    const QStringList untimedLines = lines(untimed.segments);
    check(untimedLines == QStringList{QStringLiteral("Speaker 1: First part."), QStringLiteral("Speaker 2: Second part."),
                                       QStringLiteral("Speaker 1: Back to me.")}
               && !untimed.linking,
           QStringLiteral("without timestamps, each slice's labels are kept as they are"), [&] { return listed(untimedLines); });
}

} // namespace pm
