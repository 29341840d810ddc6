#pragma once
// What a selection of an answer's rows copies: its text as the view shows it, and the same
// stretch as HTML built the way Copy as Formatted Text builds a whole answer's, each block cut
// where the selection cuts it. Stateless; main thread (inline marks are read by the platform).

#include "MainWindow/MarkdownCopy.h"
#include "UI/PasteboardItem.h"

#include <QList>

namespace pm {

class MarkdownRows;

namespace MarkdownSelection {

// The blocks from one location of the view's text to another, each with its selected runs; a
// list item's marker is left to the list's markup.
QList<MarkdownCopy::Excerpt> excerpts(const MarkdownRows& rows, qsizetype from, qsizetype to);

// An HTML document of the excerpts, then the plain text.
PasteboardItem item(const MarkdownRows& rows, qsizetype from, qsizetype to);

} // namespace MarkdownSelection
} // namespace pm
