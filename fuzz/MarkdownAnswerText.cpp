// Answer files as models wrote them: any text cuts into blocks that never begin or end with a
// gap nor hold two in a row, with headings of levels 1 to 6 and numbers ending in ".".

#include "FuzzCheck.h"
#include "MainWindow/MarkdownView.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    using Kind = pm::MarkdownView::Block::Kind;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<pm::MarkdownView::Block> blocks = pm::MarkdownView::blocks(text);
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
