// Answer files as models wrote them: any text cuts into blocks that never begin or end with a
// gap nor hold two in a row, with headings of levels 1 to 6 and numbers ending in "."; the answer
// view's rows are pieces of at most the fold length that, put back together, are those blocks.

#include "FuzzCheck.h"
#include "MainWindow/Answers/MarkdownRowBuilder.h"
#include "MainWindow/Answers/MarkdownView.h"

#include <QDeadlineTimer>
#include <cstdint>
#include <vector>

namespace {

using Row = pm::MarkdownRows::Row;

// The rows of the answer, each showing its own characters.
std::vector<Row> rowsOf(const QString& text)
{
    pm::MarkdownRowBuilder builder(text, [](const Row& row, const QString&) { return qsizetype(row.length); });
    std::vector<Row> rows;
    while (!builder.build(rows, QDeadlineTimer(QDeadlineTimer::Forever), 4096)) {
    }
    return rows;
}

void checkRows(const QString& text, const QList<pm::MarkdownView::Block>& blocks)
{
    using pm::fuzz::check;
    const std::vector<Row> rows = rowsOf(text);
    size_t next = 0;
    for (const pm::MarkdownView::Block& block : blocks) {
        QString joined;
        for (bool ended = false; !ended; ++next) {
            check(next < rows.size(), "a row for every block");
            const Row& row = rows[next];
            check(row.length <= pm::MarkdownView::kFoldLength, "no row longer than the fold length");
            check(row.source >= 0 && row.source + row.length <= text.size(), "rows within the answer");
            check(row.kind() == block.kind, "rows of the block's kind");
            check(row.first == joined.isEmpty() || block.kind == pm::MarkdownView::Block::Kind::code,
                  "a block's first row opens it");
            joined += text.mid(row.source, row.length);
            ended = row.last;
            if (row.endsLine && !ended)
                joined += QLatin1Char('\n');
        }
        check(joined == block.text, "a block's rows are its text");
    }
    check(next == rows.size(), "no rows beyond the blocks");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    using Kind = pm::MarkdownView::Block::Kind;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<pm::MarkdownView::Block> blocks = pm::MarkdownView::blocks(text);
    checkRows(text, blocks);
    if (blocks.isEmpty())
        return 0;
    check(blocks.first().kind != Kind::gap && blocks.last().kind != Kind::gap, "no gap at either end");
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const pm::MarkdownView::Block& block = blocks.at(i);
        if (i > 0)
            check(block.kind != Kind::gap || blocks.at(i - 1).kind != Kind::gap, "no two gaps in a row");
        if (block.kind == Kind::heading)
            check(block.level >= 1 && block.level <= 6, "heading levels 1 to 6");
        if (block.kind == Kind::numbered)
            check(block.number.endsWith(QLatin1Char('.')) && block.number.size() >= 2, "a number ends in a period");
        check(block.indent >= 0, "no negative indent");
    }
    return 0;
}
