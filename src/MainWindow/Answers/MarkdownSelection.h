#pragma once
// What a selection of an answer's rows copies: its text as the view shows it, and the same
// stretch as HTML built the way Copy as Formatted Text builds a whole answer's, each block cut
// where the selection cuts it. Stateless. A span is taken on the thread that owns the rows; what
// it copies is built on any thread while the GUI application lives (a huge answer's is built in
// the background).

#include "MainWindow/Answers/MarkdownCopy.h"
#include "UI/PasteboardItem.h"

#include "MainWindow/Answers/MarkdownRows.h"

#include <QList>
#include <memory>

namespace pm {

namespace MarkdownSelection {

// The blocks from one location of the view's text to another, each with its selected runs; a
// list item's marker is left to the list's markup.
QList<MarkdownCopy::Excerpt> excerpts(const MarkdownRows& rows, qsizetype from, qsizetype to);

// A selection and the rows it is read from, which no one adds to any longer: a plain value.
struct Span {
    std::shared_ptr<const MarkdownRows> rows;
    qsizetype from = 0;
    qsizetype to = 0;
};
// The rows the selection covers copied out of rows still being added to, the selection moved
// into them.
Span span(const MarkdownRows& rows, qsizetype from, qsizetype to);
// How many rows the selection covers.
qsizetype rowsCovered(const MarkdownRows& rows, qsizetype from, qsizetype to);

// An HTML document of the excerpts, then the plain text.
PasteboardItem item(const Span& span);
PasteboardItem item(const MarkdownRows& rows, qsizetype from, qsizetype to);
// The plain text alone.
QString text(const Span& span);

} // namespace MarkdownSelection
} // namespace pm
