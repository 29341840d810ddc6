#pragma once
// The user's choices for an edited copy of a transcript (times, speakers, part of the
// call, filler and doubled words, joined turns, layout) and the English list of names
// its note uses. A plain value; any thread.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pm {

struct TranscriptEdit {
    enum class Times { offsets, clock, none };

    Times times = Times::offsets;
    bool speakerNames = true;
    std::optional<QList<QString>> keptSpeakers{};  // none: every speaker
    bool shortenOthers = false;
    std::optional<std::pair<double, double>> range{};  // closed, seconds from the recording's start
    bool fillerWords = false;
    bool doubledWords = false;
    bool joinTurns = false;
    bool paragraphs = false;

    bool operator==(const TranscriptEdit&) const = default;

    // "A", "A and B", "A, B and C".
    static QString list(const QList<QString>& names);
};

} // namespace pm
