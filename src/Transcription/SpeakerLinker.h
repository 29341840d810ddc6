#pragma once
// Joins the placed words of overlapping slices into one list, keeping every word once, and maps
// each later slice's speaker labels onto the earlier slices' speakers by a vote of matched words.
// Stateless; any thread.

#include "Transcription/PlacedWord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace pm::SpeakerLinker {

struct Report {
    struct Boundary {
        int matchedWords = 0;
        int linkedSpeakers = 0;
        int newSpeakers = 0;

        bool operator==(const Boundary&) const = default;
    };

    QList<Boundary> boundaries; // one per join, slice 1 onto slice 0 first
    int speakerCount = 0;       // distinct labels among the merged words

    bool operator==(const Report&) const = default;
};

struct Merged {
    QList<PlacedWord> words;
    Report report;
};

// The slices' words in slice order; boundaries[k] is where slice k starts without its overlap
// (the first is not read). Labels become provisional "#1", "#2" … when linkSpeakers is on.
Merged merge(const QList<QList<PlacedWord>>& slices, const QList<double>& boundaries, double overlap, bool linkSpeakers);

// Index pairs of a longest common subsequence under the match rule, ascending in both lists;
// a tie skips a word of the earlier list.
QList<std::pair<qsizetype, qsizetype>> matchWords(const QList<PlacedWord>& earlier, const QList<PlacedWord>& later);

} // namespace pm::SpeakerLinker
