/*
 * Character tests and the text functions built on them. Trimmed text is a copy, but the lines
 * returned are views into the caller's text, which must outlive them.
 */
#include "Foundation/Trimming.h"

#include <algorithm>

namespace pm::Trimming {

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isWhiteSpace(QChar c)
{
    return isSpaceOrTab(c) || isLineBreak(c);
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isWhiteSpace);
}

QString trimmed(QStringView text, bool (*trims)(QChar))
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trims(text[start]))
        ++start;
    while (end > start && trims(text[end - 1]))
        --end;
    return text.mid(start, end - start).toString();
}

QString trimmedOfSpacesAndTabs(QStringView text)
{
    return trimmed(text, isSpaceOrTab);
}

QList<QStringView> nonEmptyLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    // Runs one step past the end, so the last line is closed like the others: "a\r\nb" gives "a"
    // at i = 1, nothing at i = 2 and "b" at i = 4.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        start = i + 1;
    }
    return lines;
}

} // namespace pm::Trimming
