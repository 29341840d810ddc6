#include "Core/RecordingBaseName.h"

#include <QLocale>

namespace pm {

QString RecordingBaseName::make(const QDateTime& date, const QString& label)
{
    // Fixed locale and Gregorian digits whatever the user's locale is.
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH.mm")) + QLatin1Char(' ') + label;
}

} // namespace pm
