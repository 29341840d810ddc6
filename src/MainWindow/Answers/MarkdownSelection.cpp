/*
 * Turns a stretch of rows, given as two text locations, into what a copy carries. The ends are
 * clamped first where a selection comes in, so a reversed or out-of-range stretch yields an empty
 * result. The HTML side walks the rows and rebuilds each block with its runs cut to the stretch,
 * while the plain side takes the rows' own text. A Span carries its rows with it, so both forms
 * can be built from it without the view.
 */
#include "MainWindow/Answers/MarkdownSelection.h"

#include "Foundation/Cancellation.h"
#include "UI/Pasteboard.h"

#include <algorithm>

namespace pm::MarkdownSelection {

namespace {

using Kind = MarkdownView::Block::Kind;
using Row = MarkdownRows::Row;
using Run = InlineMarkdown::Run;

// The block a row belongs to, without its text.
MarkdownView::Block blockOf(const Row& row, const QString& answer)
{
    MarkdownView::Block block;
    block.kind = row.kind();
    block.level = int(row.level);
    block.indent = int(row.indent);
    block.done = row.done;
    // A block's number is the digits and the full stop alone, so the marker's last character is
    // cut off.
    if (row.kind() == Kind::numbered)
        block.number = MarkdownRows::marker(row, answer).chopped(1);
    return block;
}

bool isListItem(Kind kind)
{
    return kind == Kind::bullet || kind == Kind::task || kind == Kind::numbered;
}

// Whether the excerpt holds anything to copy: a rule stands for itself.
bool holdsSomething(const MarkdownCopy::Excerpt& excerpt)
{
    return excerpt.block.kind == Kind::rule || !excerpt.runs.isEmpty();
}

} // namespace

QList<MarkdownCopy::Excerpt> excerpts(const MarkdownRows& rows, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, rows.length());
    // With from as the lower bound, a reversed range turns empty: 8 and 3 become 8 and 8. from is
    // clamped first because std::clamp needs a lower bound no greater than the upper.
    to = std::clamp<qsizetype>(to, from, rows.length());
    QList<MarkdownCopy::Excerpt> out;
    if (from == to)
        return out;
    qsizetype row = rows.rowAt(from);
    for (qsizetype start = rows.rowStart(row); row < rows.rowCount() && start < to; start += rows.row(row++).extent()) {
        Cancellation::checkAtStep(row);
        const Row& shown = rows.row(row);
        // A selection may begin in the middle of a block, so the first row met opens an excerpt
        // even when it isn't the block's first.
        if (out.isEmpty() || shown.first) {
            if (!out.isEmpty() && !holdsSomething(out.last()))
                out.removeLast();
            out.append({blockOf(shown, rows.answer()), {}});
        }
        QList<Run>& runs = out.last().runs;
        const QList<Run> all = rows.runs(row);
        qsizetype at = start;
        for (qsizetype index = 0; index < all.size(); ++index) {
            const Run& run = all.at(index);
            const qsizetype begin = std::max(from, at);
            const qsizetype end = std::min(to, at + run.text.size());
            // The list's markup stands for the marker and its tab.
            const bool marker = index == 0 && shown.first && isListItem(shown.kind());
            if (begin < end && !marker) {
                Run part = run;
                // Locations become offsets into the run: for a run at 10 and a selection from 12
                // to 14 this is mid(2, 2).
                part.text = run.text.mid(begin - at, end - begin);
                runs.append(part);
            }
            // Counted for the skipped marker too, or later runs would be cut at the wrong places.
            // After the loop this is the location just past the row's text.
            at += run.text.size();
        }
        // A line break inside a code block is part of its text.
        if (shown.kind() == Kind::code && shown.endsLine && !shown.last && at >= from && at < to)
            runs.append(Run::plain(QStringLiteral("\n")));
    }
    // The stretch isn't empty here, and a removal in the loop is followed by an append, so there
    // is a last excerpt to test.
    if (!holdsSomething(out.last()))
        out.removeLast();
    return out;
}

Span span(const MarkdownRows& rows, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, rows.length());
    to = std::clamp<qsizetype>(to, from, rows.length());
    auto copied = std::make_shared<MarkdownRows>(rows.answer());
    if (from == to)
        return {copied, 0, 0};
    const qsizetype first = rows.rowAt(from);
    // to is exclusive: a selection that ends where a row starts doesn't take that row in.
    const qsizetype last = rows.rowAt(to - 1);
    std::vector<MarkdownRows::Row> covered;
    covered.reserve(size_t(last - first + 1));
    for (qsizetype row = first; row <= last; ++row)
        covered.push_back(rows.row(row));
    copied->append(covered);
    const qsizetype start = rows.rowStart(first);
    // The copied rows count from 0: if the first one started at 100, the stretch 120 to 150
    // becomes 20 to 50.
    return {copied, from - start, to - start};
}

qsizetype rowsCovered(const MarkdownRows& rows, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, rows.length());
    to = std::clamp<qsizetype>(to, from, rows.length());
    return from == to ? 0 : rows.rowAt(to - 1) - rows.rowAt(from) + 1;
}

PasteboardItem item(const Span& span)
{
    const MarkdownRows& rows = *span.rows;
    PasteboardItem item;
    item.setData(Pasteboard::kHTML, MarkdownCopy::html(excerpts(rows, span.from, span.to)).toUtf8());
    item.setData(Pasteboard::kPlainText, rows.text(span.from, span.to).toUtf8());
    return item;
}

PasteboardItem item(const MarkdownRows& rows, qsizetype from, qsizetype to)
{
    return item(span(rows, from, to));
}

QString text(const Span& span)
{
    return span.rows->text(span.from, span.to);
}

} // namespace pm::MarkdownSelection
