#include "Update/ReleaseNotes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace pm {

namespace {

void unlinkUnopenable(QTextDocument& document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QTextCharFormat format = piece.charFormat();
            if (!format.isAnchor() || ReleaseNotes::isOpenable(QUrl(format.anchorHref())))
                continue;
            QTextCharFormat plain = format;
            plain.setAnchor(false);
            plain.setAnchorHref(QString());
            plain.clearForeground();
            plain.setFontUnderline(false);
            cursor.setPosition(piece.position());
            cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(plain);
        }
    }
}

} // namespace

void ReleaseNotes::fill(QTextDocument& document, const QString& notes)
{
    document.setMarkdown(notes, QTextDocument::MarkdownDialectGitHub);
    // A text the reader makes nothing of is shown as written.
    if (document.toPlainText().trimmed().isEmpty())
        document.setPlainText(notes);
    unlinkUnopenable(document);
}

bool ReleaseNotes::isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

} // namespace pm
