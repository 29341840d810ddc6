#pragma once
// What a selection of an answer's rows copies: its text as the view shows it, and the same
// stretch as HTML built the way Copy as Formatted Text builds a whole answer's, each block cut
// where the selection cuts it. Stateless. A span is taken on the thread that owns the rows; what
// it copies is built on any thread while the GUI application lives (a huge answer's is built in
// the background).

#include "MainWindow/MarkdownCopy.h"
#include "UI/PasteboardItem.h"

#include "MainWindow/MarkdownRows.h"

#include <QList>
#include <vector>

namespace pm {

namespace MarkdownSelection {

// The blocks from one location of the view's text to another, each with its selected runs; a
// list item's marker is left to the list's markup.
QList<MarkdownCopy::Excerpt> excerpts(const MarkdownRows& rows, qsizetype from, qsizetype to);

// The rows a selection covers, copied out of the view's: a plain value.
struct Span {
    QString answer;
    std::vector<MarkdownRows::Row> rows;
    // The selection in the text of those rows.
    qsizetype from = 0;
    qsizetype to = 0;
};
Span span(const MarkdownRows& rows, qsizetype from, qsizetype to);

// An HTML document of the excerpts, then the plain text.
PasteboardItem item(const Span& span);
PasteboardItem item(const MarkdownRows& rows, qsizetype from, qsizetype to);
// The plain text alone.
QString text(const Span& span);

} // namespace MarkdownSelection
} // namespace pm
