/*
 * Turns scripted lines into answers whose word times follow from arithmetic alone. The words of an
 * utterance are placed by their position in its text, and transcription shifts each utterance by
 * the slice's offset before collecting its words. The dialog is separate data that the caller maps
 * to utterances itself.
 */
#include "Transcription/ScriptedSpeech.h"

#include <QStringList>
#include <cmath>

namespace pm::ScriptedSpeech {

namespace {

double milliseconds(double seconds)
{
    return std::round(seconds * 1000) / 1000;
}

// Strips the two ends only, so "Let's" keeps its apostrophe and "quarter." loses its full stop.
// Punctuation alone gives an empty string.
QString trimmedOfPunctuation(const QString& piece)
{
    qsizetype from = 0;
    qsizetype to = piece.size();
    while (from < to && piece[from].isPunct())
        ++from;
    while (to > from && piece[to - 1].isPunct())
        --to;
    return piece.mid(from, to - from);
}

} // namespace

const QList<DialogLine>& dialog()
{
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const QList<DialogLine> lines = {
        {u'A', 1, QStringLiteral("Hello everyone, thanks for joining.")},
        {u'B', 5, QStringLiteral("Hi Alice.")},
        {u'A', 8, QStringLiteral("Let's review the budget for next quarter.")},
        {u'B', 20, QStringLiteral("Sure. The numbers look good so far.")},
        {u'A', 41, QStringLiteral("Great, so we agree on the main points.")},
        {u'B', 45.5, QStringLiteral("Yes, and I will send the report tomorrow.")},
        {u'A', 55, QStringLiteral("Perfect. Anything else before we move on?")},
        {u'B', 70, QStringLiteral("Only one thing about the schedule.")},
        {u'A', 92, QStringLiteral("Tell us more.")},
        {u'B', 95, QStringLiteral("The launch moves to March.")},
        {u'C', 110, QStringLiteral("Sorry I'm late, I was stuck in traffic.")},
        {u'A', 120, QStringLiteral("No problem, welcome Carol.")},
        {u'C', 130, QStringLiteral("Thanks. I agree with the new date.")},
    };
    return lines;
}

QList<TranscribedWord> words(const QString& text, double local, double step, bool times,
                             const std::optional<QString>& speaker)
{
    QList<TranscribedWord> result;
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype j = 0; j < pieces.size(); ++j) {
        const QString word = trimmedOfPunctuation(pieces[j]);
        if (word.isEmpty())
            continue;
        TranscribedWord each{word, speaker, std::nullopt, std::nullopt};
        if (times) {
            // Computed from the position rather than summed up, so rounding doesn't build up. With
            // local 8 and step 0.5, the second piece runs from 8.5 to 8.9.
            each.start = milliseconds(local + step * double(j));
            each.end = milliseconds(local + step * (double(j) + 0.8));
        }
        result.append(each);
    }
    return result;
}

SliceTranscription transcription(const QList<Utterance>& utterances, double offset, bool times, double step)
{
    SliceTranscription answer;
    QStringList texts;
    for (const Utterance& utterance : utterances) {
        texts.append(utterance.text);
        // An utterance at 95 with offset 90 starts at 5 in the slice; one that starts before the
        // offset gets negative times.
        answer.words.append(words(utterance.text, utterance.start - offset, step, times, utterance.speaker));
    }
    answer.text = texts.join(QLatin1Char(' '));
    return answer;
}

} // namespace pm::ScriptedSpeech
