/*
 * Puts the marks around the text as it stands; marks already inside are not escaped.
 */
#include "Foundation/QuotedText.h"

namespace pm::QuotedText {

QString curly(const QString& text)
{
    return QChar(0x201C) + text + QChar(0x201D);
}

QString straight(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace pm::QuotedText
