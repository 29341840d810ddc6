#include "Update/ReleaseNotes.h"

#include "UI/InlineMarkdown.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace pm {

void ReleaseNotes::fill(QTextDocument& document, const QString& notes, const QPalette& palette)
{
    document.clear();
    QTextCursor cursor(&document);
    // One edit: the layout runs once, at its end, not after every run.
    cursor.beginEditBlock();
    const QStringList lines = notes.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QString line = lines.at(index);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        for (InlineMarkdown::Run run : InlineMarkdown::runs(line)) {
            if (!InlineMarkdown::isOpenable(QUrl(run.link)))
                run.link.clear();
            cursor.insertText(run.text, InlineMarkdown::format(run, QTextCharFormat(), palette));
        }
    }
    cursor.endEditBlock();
    // A text the reader makes nothing of (only pictures, say) is shown as written.
    if (document.toPlainText().trimmed().isEmpty())
        document.setPlainText(notes);
}

} // namespace pm
