/*
 * Writes a UUID in upper case, and reads one back only after checking its form character by
 * character, since Qt's own parser also takes other spellings, such as braces.
 */
#include "Foundation/UUIDText.h"

#include <algorithm>
#include <array>

namespace pm::UUIDText {

namespace {

constexpr qsizetype kLength = 36;
constexpr std::array<qsizetype, 4> kHyphens = {8, 13, 18, 23};

bool isHexDigit(QChar c)
{
    // Compared by ASCII ranges, because QChar::isDigit() would also take the digits of other
    // scripts.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool hasTheTextForm(QStringView text)
{
    if (text.size() != kLength)
        return false;
    for (qsizetype i = 0; i < kLength; ++i) {
        const bool hyphenHere = std::find(kHyphens.begin(), kHyphens.end(), i) != kHyphens.end();
        // At index 8 only a hyphen passes, at index 9 only a hexadecimal digit.
        if (hyphenHere ? text[i] != QLatin1Char('-') : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace

QString text(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parse(QStringView text)
{
    if (!hasTheTextForm(text))
        return std::nullopt;
    return QUuid::fromString(text);
}

} // namespace pm::UUIDText
