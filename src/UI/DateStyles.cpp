#include "UI/DateStyles.h"

#include <QRegularExpression>

namespace pm::DateStyles {

QString longFormatWithoutYear(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::LongFormat);
    // The year with the separators and the quoted word ("de") that lead to it and the quoted
    // abbreviation ("г.") that follows it; or, when the year comes first, with everything up to
    // the next field ("年", ". ").
    static const QRegularExpression trailing(QStringLiteral(R"((?:[\s,.]*'[^']*')?[\s,.]*y+(?:\s*'[^']*'\.?)?)"));
    static const QRegularExpression leading(QStringLiteral(R"(^y+[^dMy']*)"));
    QString shortened = format;
    if (leading.match(shortened).hasMatch())
        shortened.remove(leading);
    else
        shortened.remove(trailing);
    return shortened.trimmed();
}

QString weekdayMonthDay(const QDate& date, bool withYear, const QLocale& locale)
{
    return locale.toString(date, withYear ? locale.dateFormat(QLocale::LongFormat) : longFormatWithoutYear(locale));
}

} // namespace pm::DateStyles
