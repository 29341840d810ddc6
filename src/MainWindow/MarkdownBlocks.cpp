// The line parser of MarkdownView: every line becomes one block, tested in a fixed order.

#include "MainWindow/MarkdownView.h"

#include "Foundation/Trimming.h"

#include <optional>

namespace pm {
namespace {

// 1 to 6 hashes followed by a space.
std::optional<int> headingLevel(const QString& line)
{
    int count = 0;
    while (count < line.size() && line.at(count) == QLatin1Char('#'))
        ++count;
    // A line of hashes alone is no heading, as nothing follows them. "## Notes" gives 2, while
    // "#Notes" and "##" give none.
    if (count < 1 || count > 6 || count >= line.size() || line.at(count) != QLatin1Char(' '))
        return std::nullopt;
    return count;
}

// The number is kept as the marker to show, with a full stop whichever sign closed it: "3) Call"
// becomes "3." and "Call".
struct NumberedItem {
    QString number;
    QString text;
};

// 1 to 3 numerals, then ". " or ") ".
std::optional<NumberedItem> numberedItem(const QString& line)
{
    // Counts UTF-16 units, while numerals counts characters; the two differ for numerals stored as
    // surrogate pairs.
    qsizetype end = 0;
    int numerals = 0;
    while (end < line.size()) {
        const bool pair = end + 1 < line.size() && line.at(end).isHighSurrogate() && line.at(end + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(line.at(end), line.at(end + 1)) : line.at(end).unicode();
        // Accepts every Unicode number character, not just 0 to 9.
        if (!QChar::isNumber(c))
            break;
        end += pair ? 2 : 1;
        ++numerals;
    }
    // The upper limit leaves a line that opens with a year, such as "2024. ", a paragraph.
    if (numerals < 1 || numerals > 3)
        return std::nullopt;
    const QStringView rest = QStringView(line).mid(end);
    if (!rest.startsWith(QLatin1String(". ")) && !rest.startsWith(QLatin1String(") ")))
        return std::nullopt;
    return NumberedItem{line.left(end) + QLatin1Char('.'), rest.mid(2).toString()};
}

// Two spaces make one level, a tab two.
int indentOf(const QString& line)
{
    int width = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            width += 1;
        else if (c == QLatin1Char('\t'))
            width += 4;
        else
            break;
    }
    // The division drops an odd space: three spaces are still level 1.
    return width / 2;
}

// Exactly three signs: a longer run such as "-----" ends up as a paragraph.
bool isRule(const QString& line)
{
    return line == QLatin1String("---") || line == QLatin1String("***") || line == QLatin1String("___");
}

MarkdownView::Block listItem(int indent, const QString& rest)
{
    // The space after the bracket is required, so "[x] Call" is a finished task "Call" while "[x]"
    // alone stays a bullet. The character at index 1 is the one between the brackets.
    if (rest.startsWith(QLatin1String("[ ] ")) || rest.startsWith(QLatin1String("[x] "))
        || rest.startsWith(QLatin1String("[X] ")))
        return MarkdownView::Block::task(indent, rest.at(1) != QLatin1Char(' '), rest.mid(4));
    return MarkdownView::Block::bullet(indent, rest);
}

// The trimmed text decides the kind of block; the untrimmed line serves only to measure the indent
// of list items.
MarkdownView::Block lineBlock(const QString& line, const QString& trimmed)
{
    using Block = MarkdownView::Block;
    if (const std::optional<int> level = headingLevel(trimmed))
        return Block::heading(*level, trimmed.mid(*level + 1));
    if (isRule(trimmed))
        return Block::rule();
    if (trimmed.startsWith(QLatin1String("- ")) || trimmed.startsWith(QLatin1String("* "))
        || trimmed.startsWith(QLatin1String("+ ")))
        return listItem(indentOf(line), trimmed.mid(2));
    if (const std::optional<NumberedItem> item = numberedItem(trimmed))
        return Block::numbered(indentOf(line), item->number, item->text);
    // No space is needed after the sign, and only one sign is taken off: ">> a" is a quote of ">
    // a".
    if (trimmed.startsWith(QLatin1Char('>')))
        return Block::quote(Trimming::trimmedOfSpacesAndTabs(QStringView(trimmed).mid(1)));
    return Block::paragraph(trimmed);
}

} // namespace

// Kinds other than numbered and task fall through to the bullet, so the result has meaning only
// for list items.
QString MarkdownView::Block::marker() const
{
    if (kind == Kind::numbered)
        return number;
    if (kind == Kind::task)
        return done ? QStringLiteral("☑") : QStringLiteral("☐");
    return QStringLiteral("•");
}

QList<MarkdownView::Block> MarkdownView::blocks(const QString& markdown)
{
    QString text = markdown;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QList<Block> result;
    // Set while inside a code fence, even before it has any lines; empty outside one.
    std::optional<QStringList> code;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = Trimming::trimmedOfSpacesAndTabs(line);
        // Tested before the open fence takes the line, or the fence could never close. Whatever
        // else stands on the fence line, such as a language name, is dropped.
        if (trimmed.startsWith(QLatin1String("```"))) {
            if (code) {
                result.append(Block::code(code->join(QLatin1Char('\n'))));
                code.reset();
            } else {
                code.emplace();
            }
            continue;
        }
        if (code) {
            // The untrimmed line is kept, so the code's indentation survives.
            code->append(line);
            continue;
        }
        if (trimmed.isEmpty()) {
            // A run of blank lines makes a single gap.
            if (result.isEmpty() || result.last().kind != Block::Kind::gap)
                result.append(Block::gap());
            continue;
        }
        result.append(lineBlock(line, trimmed));
    }
    // A fence left open runs to the end of the text, so its lines are still shown.
    if (code)
        result.append(Block::code(code->join(QLatin1Char('\n'))));
    // Gaps at either end go, so a text of blank lines alone gives an empty list.
    while (!result.isEmpty() && result.first().kind == Block::Kind::gap)
        result.removeFirst();
    while (!result.isEmpty() && result.last().kind == Block::Kind::gap)
        result.removeLast();
    return result;
}

} // namespace pm
