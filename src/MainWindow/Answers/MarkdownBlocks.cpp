// The blocks of MarkdownView as values: the line parser's blocks with their texts.

#include "MainWindow/Answers/MarkdownBlockReader.h"
#include "MainWindow/Answers/MarkdownView.h"

namespace pm {

// Kinds without a case of their own, such as a paragraph, also get the bullet, so callers should
// ask only for list items.
QString MarkdownView::Block::marker() const
{
    if (kind == Kind::numbered)
        return number;
    if (kind == Kind::task)
        return done ? QStringLiteral("☑") : QStringLiteral("☐");
    return QStringLiteral("•");
}

// Turns spans into blocks one for one, except for code, whose lines gather in a buffer until the
// span that closes the block.
QList<MarkdownView::Block> MarkdownView::blocks(const QString& markdown)
{
    MarkdownBlockReader reader(markdown);
    // The spans' offsets belong to the reader's answer, so texts are cut from that string while
    // the reader lives.
    const QString& text = reader.answer();
    QList<Block> result;
    QString code;
    while (const std::optional<MarkdownBlockReader::Span> span = reader.next()) {
        const QString spanText = text.mid(span->from, span->length);
        switch (span->kind) {
        case Block::Kind::heading:
            result.append(Block::heading(span->level, spanText));
            break;
        case Block::Kind::bullet:
            result.append(Block::bullet(span->indent, spanText));
            break;
        case Block::Kind::task:
            result.append(Block::task(span->indent, span->done, spanText));
            break;
        case Block::Kind::numbered:
            // The full stop is added here whatever the answer had, so "3) Call" is numbered "3.".
            result.append(Block::numbered(span->indent, text.mid(span->numberFrom, span->numberLength) + QLatin1Char('.'),
                                          spanText));
            break;
        case Block::Kind::quote:
            result.append(Block::quote(spanText));
            break;
        case Block::Kind::code:
            // The break goes before each line but the first, so "a" and "b" become "a\nb" with
            // none at the end. An empty fenced block gives an empty text.
            if (!span->opens)
                code += QLatin1Char('\n');
            code += spanText;
            // The exchange also empties the buffer, so the next code block starts clean.
            if (span->closes)
                result.append(Block::code(std::exchange(code, QString())));
            break;
        case Block::Kind::paragraph:
            result.append(Block::paragraph(spanText));
            break;
        case Block::Kind::rule:
            result.append(Block::rule());
            break;
        case Block::Kind::gap:
            result.append(Block::gap());
            break;
        }
    }
    return result;
}

} // namespace pm
