/*
 * Turns an answer into rows, a limited stretch per call, so that a caller can show the first rows
 * early and go on later. build() takes blocks from the reader, add() cuts each into pieces, and
 * addRow() measures a piece and stores it. The reader keeps its place between calls, so the rows
 * of successive calls follow one another.
 */
#include "MainWindow/Answers/MarkdownRowBuilder.h"

#include "MainWindow/Toolkit/LongLineFolds.h"

#include <algorithm>
#include <limits>

namespace pm {

MarkdownRowBuilder::MarkdownRowBuilder(QString answer, Measure measure)
    : m_reader(std::move(answer))
    , m_measure(std::move(measure))
{
}

bool MarkdownRowBuilder::build(std::vector<Row>& rows, const QDeadlineTimer& deadline, qsizetype characters)
{
    const qsizetype until = m_reader.position() + characters;
    // The limits are checked after a block, so even an expired deadline gets one block read and
    // repeated calls reach the end. A block is never split between calls.
    do {
        const std::optional<MarkdownBlockReader::Span> span = m_reader.next();
        if (!span) {
            m_complete = true;
            break;
        }
        add(*span, rows);
    } while (m_reader.position() < until && !deadline.hasExpired());
    return m_complete;
}

void MarkdownRowBuilder::add(const MarkdownBlockReader::Span& span, std::vector<Row>& rows)
{
    using Kind = MarkdownBlockReader::Kind;
    Row row;
    row.kindValue = quint64(span.kind);
    row.level = quint64(span.level);
    row.indent = quint16(std::min(span.indent, int(std::numeric_limits<quint16>::max())));
    row.done = span.done;
    row.numberLength = quint8(span.numberLength);
    const QStringView text = QStringView(m_reader.answer()).sliced(span.from, span.length);
    const bool code = span.kind == Kind::code;
    // A block opens and ends with its text; a fenced block with its first and last lines.
    const bool opens = code ? span.opens : true;
    const bool closes = code ? span.closes : true;
    qsizetype from = 0;
    // Runs at least once, so a block without text still gets its row. Of three pieces, the first
    // opens the block and only the third ends the line.
    do {
        const qsizetype end = LongLineFolds::pieceEnd(text, from, MarkdownView::kFoldLength);
        row.source = quint64(span.from + from);
        // The field has 13 bits, so a piece must stay below 8192 characters.
        row.length = quint64(end - from);
        row.first = opens && from == 0;
        row.last = closes && end == text.size();
        row.endsLine = end == text.size();
        addRow(row, rows);
        from = end;
    } while (from < text.size());
}

void MarkdownRowBuilder::addRow(Row row, std::vector<Row>& rows)
{
    row.shown = quint16(m_measure(row, m_reader.answer()));
    rows.push_back(row);
}

} // namespace pm
