/*
 * Keeps an answer's rows and converts between row numbers and locations in the text they show.
 * append() adds up the rows' extents and notes the start of every 64th row, from which rowStart()
 * and rowAt() count on. What a row shows is made anew from the answer by runs(), so shownLength(),
 * rowText() and text() agree with one another.
 */
#include "MainWindow/Answers/MarkdownRows.h"

#include "Foundation/Cancellation.h"

#include <algorithm>

namespace pm {

MarkdownRows::MarkdownRows(QString answer) : m_answer(std::move(answer)) {}

void MarkdownRows::append(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        // Noted before the row is added: entry n is the start of row 64 * n.
        if (rowCount() % kStartsEvery == 0)
            m_starts.push_back(m_length);
        m_rows.push_back(row);
        m_length += row.extent();
    }
}

qsizetype MarkdownRows::rowStart(qsizetype row) const
{
    // Row 130 begins with the noted start of row 128 and adds the extents of 128 and 129, never
    // more than 63 rows. The row must exist.
    const qsizetype from = row / kStartsEvery * kStartsEvery;
    qsizetype start = m_starts[size_t(row / kStartsEvery)];
    for (qsizetype before = from; before < row; ++before)
        start += this->row(before).extent();
    return start;
}

qsizetype MarkdownRows::rowAt(qsizetype location) const
{
    if (m_rows.empty())
        return 0;
    // Finds the first noted start past the location and steps back one: with starts 0, 900 and
    // 2100, location 1000 leads to row 64. A negative location ends at row 0.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), location);
    const qsizetype block = std::max<qsizetype>(0, qsizetype(after - m_starts.begin()) - 1);
    qsizetype row = block * kStartsEvery;
    qsizetype start = m_starts[size_t(block)];
    while (row + 1 < rowCount() && start + this->row(row).extent() <= location)
        start += this->row(row++).extent();
    return row;
}

QString MarkdownRows::marker(const Row& row, const QString& answer)
{
    QString marker;
    if (row.kind() == Kind::numbered)
        marker = answer.mid(row.source - 2 - row.numberLength, row.numberLength) + QLatin1Char('.');
    else if (row.kind() == Kind::task)
        marker = row.done ? QStringLiteral("☑") : QStringLiteral("☐");
    else
        marker = QStringLiteral("•");
    return marker + QLatin1Char('\t');
}

QList<InlineMarkdown::Run> MarkdownRows::runs(const Row& row, const QString& answer)
{
    const QString piece = answer.mid(row.source, row.length);
    switch (row.kind()) {
    case Kind::gap:
    case Kind::rule:
        return {};
    case Kind::code:
        return piece.isEmpty() ? QList<InlineMarkdown::Run>() : QList{InlineMarkdown::Run::plain(piece)};
    case Kind::bullet:
    case Kind::task:
    case Kind::numbered:
        if (row.first)
            return QList{InlineMarkdown::Run::plain(marker(row, answer))} + InlineMarkdown::runs(piece);
        break;
    case Kind::heading:
    case Kind::quote:
    case Kind::paragraph:
        break;
    }
    return InlineMarkdown::runs(piece);
}

qsizetype MarkdownRows::shownLength(const Row& row, const QString& answer)
{
    qsizetype length = 0;
    for (const InlineMarkdown::Run& run : runs(row, answer))
        length += run.text.size();
    return length;
}

QString MarkdownRows::rowText(qsizetype row) const
{
    QString text;
    for (const InlineMarkdown::Run& run : runs(row))
        text += run.text;
    return text;
}

QString MarkdownRows::text(qsizetype from, qsizetype to) const
{
    // Locations outside the text are pulled in, and a reversed range becomes empty. Without rows
    // this returns before rowAt() is asked.
    from = std::clamp<qsizetype>(from, 0, m_length);
    to = std::clamp<qsizetype>(to, from, m_length);
    QString text;
    if (from == to)
        return text;
    qsizetype row = rowAt(from);
    for (qsizetype start = rowStart(row); row < rowCount() && start < to; start += this->row(row++).extent()) {
        // A huge answer's text is made in the background, which may give it up.
        Cancellation::checkAtStep(row);
        QString shown = rowText(row);
        if (this->row(row).endsLine)
            shown += QLatin1Char('\n');
        // With rows showing "ab" and "cdef", each ending a line, text(1, 5) takes 2 characters
        // from offset 1 of the first and 2 from the start of the second: "b", a line break, "cd".
        // The offsets fit only if each row's shown count equals the length of its rowText().
        const qsizetype begin = std::max(from, start) - start;
        text += QStringView(shown).sliced(begin, std::min(to, start + shown.size()) - start - begin);
    }
    return text;
}

} // namespace pm
