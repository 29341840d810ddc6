#pragma once
// Trimming text at both ends by a character test, and the tests the program's rules
// name: "spaces and tabs" (the Unicode space separators and U+0009), line breaks, and
// white space (both). Stateless; any thread.

#include <QList>
#include <QString>
#include <QStringView>

namespace pm::Trimming {

bool isSpaceOrTab(QChar c);

// LF, VT, FF, CR, NEL, LS or PS. Inline: writers test every character of long texts.
inline bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// A space, a tab or a line break.
bool isWhiteSpace(QChar c);

// Whether the text holds nothing but white space (or nothing at all).
bool isBlank(QStringView text);

// The text without the leading and trailing characters for which the test holds.
QString trimmed(QStringView text, bool (*trims)(QChar));

// The text trimmed of spaces and tabs; line breaks stay.
QString trimmedOfSpacesAndTabs(QStringView text);

// The pieces of the text between line breaks, empty ones left out.
QList<QStringView> nonEmptyLines(QStringView text);

} // namespace pm::Trimming
