#include "MainWindow/Transcript/TranscriptMatches.h"

#include "Foundation/TextFolding.h"
#include "MainWindow/Transcript/TranscriptLines.h"

#include <algorithm>
#include <utility>

namespace pm {

TranscriptMatches::TranscriptMatches(QStringList terms)
    : m_terms(std::move(terms))
    , m_searching(std::any_of(m_terms.begin(), m_terms.end(), [](const QString& term) { return !term.isEmpty(); }))
    , m_acrossLines(std::any_of(m_terms.begin(), m_terms.end(),
                                [](const QString& term) { return term.contains(QLatin1Char('\n')); }))
{
}

bool TranscriptMatches::step(const TranscriptLines& lines)
{
    const qsizetype rows = lines.rowCount();
    if (!m_searching || m_row >= rows || (m_acrossLines && !lines.isComplete()))
        return m_searching && !lines.isComplete();
    // A line break is a cluster of its own, so a stretch of whole lines folds as it does within
    // the whole text, and a term without one never matches across it. A stretch holds at least
    // the lines a step makes, so that a search keeps up with the rows being made.
    const qsizetype from = lines.rowStart(m_row);
    qsizetype last = m_row;
    int ended = lines.endsLine(last) ? 1 : 0;
    while (last + 1 < rows
           && (m_acrossLines || !lines.endsLine(last) || ended < TranscriptLines::kStepLines
               || lines.rowEnd(last) - from < kStretch)) {
        ++last;
        ended += lines.endsLine(last) ? 1 : 0;
    }
    for (const Range& match : inText(m_terms, lines.text(from, lines.rowEnd(last)))) {
        m_ranges.append({from + match.location, match.length});
        m_longest = std::max(m_longest, match.length);
    }
    m_row = last + 1;
    return m_row < rows || !lines.isComplete();
}

QList<TranscriptMatches::Range> TranscriptMatches::inText(const QStringList& terms, const QString& text)
{
    if (std::all_of(terms.begin(), terms.end(), [](const QString& term) { return term.isEmpty(); }))
        return {};
    const TextFolding folded(text);
    QList<Range> found;
    for (const QString& term : terms) {
        if (term.isEmpty())
            continue;
        for (const TextFolding::Range& range : folded.findAll(term))
            found.append({range.start, range.end - range.start});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Range& first, const Range& second) { return first.location < second.location; });
    return found;
}

} // namespace pm
