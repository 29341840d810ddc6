#pragma once
// One slice's answer from a speech engine: its text, words and passages.
// A plain value; owns its lists.
// Any thread.

#include "Transcription/TranscribedSegment.h"
#include "Transcription/TranscribedWord.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct SliceTranscription {
    QString text;
    QList<TranscribedWord> words;
    QList<TranscribedSegment> segments;
    std::optional<double> cost; // US dollars, when the provider reported a price
    bool lacksWordTimes = false;

    // Whether the answer carries timed words; an empty answer has nothing to time.
    bool hasTimedWords() const;
    // The same answer with every present time moved later by the given seconds.
    SliceTranscription shifted(double seconds) const;

    bool operator==(const SliceTranscription&) const = default;
};

} // namespace pm
