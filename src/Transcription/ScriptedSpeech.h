#pragma once
// Speech whose words and times are known exactly, for the fakes and the checks: the scripted
// three-person call, and the rule that turns scripted lines into a slice's answer, each word one
// step after the one before. Stateless; any thread.

#include "Transcription/SliceTranscription.h"
#include "Transcription/TranscribedWord.h"

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace pm::ScriptedSpeech {

// One scripted line as a provider would hear it.
struct Utterance {
    std::optional<QString> speaker;  // the provider's label; none for an answer without speakers
    double start = 0;                // seconds
    QString text;
};

// One line of the scripted call: who speaks ('A', 'B' or 'C'), from when (seconds of the call).
struct DialogLine {
    QChar who;
    double start = 0;
    QString text;
};

// The thirteen lines of the call, in time order.
const QList<DialogLine>& dialog();

// The words of a text spoken from `local` seconds: the piece at blank-separated position j,
// trimmed of punctuation, runs from local + step × j to local + step × (j + 0.8), both to the
// nearest millisecond (no times when `times` is off). A piece of punctuation alone gives no
// word but keeps its position.
QList<TranscribedWord> words(const QString& text, double local, double step, bool times,
                             const std::optional<QString>& speaker);

// The answer a provider would give for the utterances, times counted from `offset`: their texts
// joined with blanks and their words; no passages, no cost.
SliceTranscription transcription(const QList<Utterance>& utterances, double offset, bool times, double step);

} // namespace pm::ScriptedSpeech
