#pragma once
// Puts an answer on a pasteboard so that it pastes well everywhere: as its Markdown source, as
// rich text (RTF) for word processors and mail, and as an HTML document, all cut into the same
// blocks that the answer view draws. Links that an answer may not open are copied as their
// text alone. Stateless; main thread (fonts are the desktop's).

#include "Foundation/RichText.h"
#include "MainWindow/Answers/MarkdownView.h"
#include "UI/InlineMarkdown.h"

#include <QList>

#include <QString>

namespace pm {

class Pasteboard;

namespace MarkdownCopy {

enum class Form {
    standard,       // RTF, HTML, and the Markdown source as plain text
    markdown,       // the Markdown source as plain text only
    formattedText,  // RTF, HTML, and the rich text's plain text
};

// Replaces what the pasteboard holds with one item of the form's types, in the order above.
void write(const QString& markdown, Form form, Pasteboard& pasteboard);

// Part of one block, as a selection holds it: the block (its kind, level, indent, box and
// number; its text is not read) and the runs of its text that are selected.
struct Excerpt {
    MarkdownView::Block block;
    QList<InlineMarkdown::Run> runs;
};

// A whole HTML document.
QString html(const QString& markdown);
// The HTML document of a selection's excerpts, each block built as html() builds an answer's.
QString html(const QList<Excerpt>& excerpts);
// The HTML of one block's inline marks.
QString inlineHTML(const QString& text);
// The rich text: the desktop's general font for text, its fixed font 1 point smaller for code.
RichText richText(const QString& markdown);

} // namespace MarkdownCopy
} // namespace pm
