#pragma once
// Groups a recording's placed words into transcript lines: by speaker turn when speakers are known,
// by sentence otherwise, with limits on how long a line runs; cuts untimed text into paragraphs.
// A plain value holding its settings; any thread.

#include "Transcription/PlacedWord.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace pm {

struct SegmentBuilder {
    bool bySpeaker = false;  // a change of speaker starts a new line
    double turnLength = 60;  // with bySpeaker: seconds before a sentence end may close the line
    double lineLength = 30;  // without bySpeaker: the longest line in seconds

    QList<Transcript::Segment> segments(const QList<PlacedWord>& words) const;

    // One line made of a group of words; absent when it would have no text.
    static std::optional<Transcript::Segment> segment(std::span<const PlacedWord> words);
    // Plain text cut into paragraphs of at most 600 characters.
    static QStringList paragraphs(const QString& text);

private:
    // A long paragraph cut into groups of whole sentences.
    static QStringList sentenceGroups(const QString& text);
};

} // namespace pm
