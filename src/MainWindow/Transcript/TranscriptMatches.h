#pragma once
// A search of a transcript's text for the terms' occurrences, ignoring case and accents, a
// stretch of whole lines at a step: each stretch is folded on its own, so that a huge
// transcript's text is never made or folded whole, and the view searches a slice per turn of
// the event loop, alongside the rows it makes. Keeps the matches found so far. A plain value;
// main thread.

#include "MainWindow/Transcript/TextCaret.h"

#include <QList>
#include <QStringList>

namespace pm {

class TranscriptLines;

class TranscriptMatches {
public:
    using Range = TextCaret::Range;

    // The characters a stretch holds at least, unless the text ends before, in whole lines.
    static constexpr qsizetype kStretch = 64 * 1024;
    // The longest text searched in one go when the terms change: a few milliseconds.
    static constexpr qsizetype kAtOnce = 256 * 1024;

    TranscriptMatches() = default;
    explicit TranscriptMatches(QStringList terms);

    const QStringList& terms() const { return m_terms; }
    // Searches the next stretch of the lines made; whether any text is left to search, now or
    // once more lines are made.
    bool step(const TranscriptLines& lines);
    // The matches by location (at one location in the terms' order), and the longest one's length.
    const QList<Range>& ranges() const { return m_ranges; }
    qsizetype longest() const { return m_longest; }

    // Every occurrence of each non-empty term in the text, as ranges() orders them.
    static QList<Range> inText(const QStringList& terms, const QString& text);

private:
    QStringList m_terms;
    bool m_searching = false;
    // A term holding a line break can match across lines: the text is searched whole.
    bool m_acrossLines = false;
    qsizetype m_row = 0;
    QList<Range> m_ranges;
    qsizetype m_longest = 0;
};

} // namespace pm
