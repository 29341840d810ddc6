/*
 * Both parsers turn away empty text and outer white space first, then let a C-locale QLocale
 * convert the rest. A failed conversion comes back as an empty optional.
 */
#include "Foundation/NumberParsing.h"

#include "Foundation/Trimming.h"

#include <QLocale>
#include <cmath>

namespace pm::NumberParsing {

namespace {

QLocale strictLocale()
{
    QLocale locale = QLocale::c();
    // Without this option "1,234" would be read as 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

bool hasOuterSpace(QStringView text)
{
    return text.isEmpty() || Trimming::isWhiteSpace(text.front()) || Trimming::isWhiteSpace(text.back());
}

} // namespace

std::optional<double> parseDouble(QStringView text)
{
    if (hasOuterSpace(text))
        return std::nullopt;
    bool ok = false;
    const double value = strictLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(QStringView text)
{
    if (hasOuterSpace(text))
        return std::nullopt;
    bool ok = false;
    const qint64 value = strictLocale().toLongLong(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace pm::NumberParsing
