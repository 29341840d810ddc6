#pragma once
// One block's text read for inline Markdown only: emphasis, strong, code, strike-through and
// links; block syntax at its start stays text and the white space at its ends is kept. Read by
// the platform's Markdown reader and back run by run. Stateless; any thread while the GUI
// application lives (text documents are reentrant: a huge answer's marks are read in the
// background).

#include <QList>
#include <QString>
#include <QUrl>

class QPalette;
class QTextCharFormat;

namespace pm::InlineMarkdown {

// A stretch of the text with one set of marks.
struct Run {
    QString text;
    bool strong = false;
    bool emphasis = false;
    bool code = false;
    bool strikeOut = false;
    QString link;  // empty: none

    static Run plain(QString text) { return {std::move(text), false, false, false, false, {}}; }
    bool operator==(const Run&) const = default;
};

QList<Run> runs(const QString& text);

// Whether a link may be opened: web pages and mail only (what a link says can come from a
// model's answer or a feed, which the user doesn't control).
bool isOpenable(const QUrl& url);

// The run's marks over `base`: code in the system's fixed font, links in the palette's link
// colour, underlined.
QTextCharFormat format(const Run& run, const QTextCharFormat& base, const QPalette& palette);

} // namespace pm::InlineMarkdown
