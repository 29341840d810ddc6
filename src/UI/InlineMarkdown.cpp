// The inline reader of MarkdownView: one block's text through the platform's Markdown reader,
// read back run by run from the character formats it made.

#include "MainWindow/MarkdownView.h"

#include "Foundation/Trimming.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace pm {
namespace {

// Openings that the reader would take as a block of their own (a heading, a quote, a list item,
// a rule, a fence, a link definition) get a backslash, so that they stay text.
QString escapingBlockMarker(const QString& text)
{
    static const QRegularExpression marker(
        QStringLiteral("^(?:#{1,6}(?:[ \\t]|$)|>|[-+*](?:[ \\t]|$)|```|~~~|\\[[^\\]]*\\]:)"));
    static const QRegularExpression rule(QStringLiteral("^([-*_])(?:[ \\t]*\\1){2,}[ \\t]*$"));
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}([.)])(?:[ \\t]|$)"));
    if (marker.match(text).hasMatch() || rule.match(text).hasMatch())
        return QLatin1Char('\\') + text;
    if (const QRegularExpressionMatch match = number.match(text); match.hasMatch())
        return text.left(match.capturedStart(1)) + QLatin1Char('\\') + text.mid(match.capturedStart(1));
    return text;
}

MarkdownView::Run runOf(const QString& text, const QTextCharFormat& format)
{
    MarkdownView::Run run;
    run.text = text;
    run.strong = format.fontWeight() >= QFont::Bold;
    run.emphasis = format.fontItalic();
    run.code = format.fontFixedPitch();
    run.strikeOut = format.fontStrikeOut();
    if (format.isAnchor())
        run.link = format.anchorHref();
    return run;
}

bool sameMarks(const MarkdownView::Run& a, const MarkdownView::Run& b)
{
    return a.strong == b.strong && a.emphasis == b.emphasis && a.code == b.code && a.strikeOut == b.strikeOut
        && a.link == b.link;
}

void appendRun(QList<MarkdownView::Run>& runs, MarkdownView::Run run)
{
    if (run.text.isEmpty())
        return;
    if (!runs.isEmpty() && sameMarks(runs.last(), run))
        runs.last().text += run.text;
    else
        runs.append(std::move(run));
}

// Text with none of the characters that open an inline mark, an entity, an escape or a link
// (GitHub's dialect also links bare web and mail addresses) reads as itself.
bool mayHoldMarks(const QString& text)
{
    static const QString openers = QStringLiteral("*_`\\[]~<>&!@");
    for (const QChar c : text) {
        if (openers.contains(c))
            return true;
    }
    return text.contains(QLatin1String("://")) || text.contains(QLatin1String("www."), Qt::CaseInsensitive);
}

void appendParsed(QList<MarkdownView::Run>& runs, const QString& text)
{
    if (!mayHoldMarks(text)) {
        appendRun(runs, MarkdownView::Run::plain(text));
        return;
    }
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    // Inside an edit the reader's cursor no longer works out, after every piece it inserts, where
    // on its line that piece ends: most of the reader's time otherwise.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    document.setMarkdown(escapingBlockMarker(text),
                         QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub
                                                         | QTextDocument::MarkdownNoHTML));
    edit.endEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            appendRun(runs, MarkdownView::Run::plain(QStringLiteral(" ")));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Pictures are left out: nothing an answer names is loaded.
            if (fragment.charFormat().isImageFormat())
                continue;
            QString piece = fragment.text();
            piece.remove(QChar::ObjectReplacementCharacter);
            piece.replace(QChar::LineSeparator, QLatin1Char(' '));
            appendRun(runs, runOf(piece, fragment.charFormat()));
        }
    }
}

} // namespace

QList<MarkdownView::Run> MarkdownView::inlineRuns(const QString& text)
{
    // The reader drops white space at the ends of a paragraph; a block keeps its own.
    qsizetype start = 0;
    while (start < text.size() && Trimming::isSpaceOrTab(text.at(start)))
        ++start;
    qsizetype end = text.size();
    while (end > start && Trimming::isSpaceOrTab(text.at(end - 1)))
        --end;
    QList<Run> runs;
    appendRun(runs, Run::plain(text.left(start)));
    if (end > start)
        appendParsed(runs, text.mid(start, end - start));
    appendRun(runs, Run::plain(text.mid(end)));
    return runs;
}

bool MarkdownView::isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

} // namespace pm
