/*
 * Converts between dates and ISO 8601 text. Writing moves the date to the wanted zone and prints
 * it with that zone's offset; the instant stays the same. Reading matches one pattern, checks the
 * ranges the pattern can't, builds the date at whole seconds and adds the fraction afterwards, so
 * a fraction rounded up carries over: "12:00:59.9996Z" becomes 12:01:00.000. Parsed dates are in
 * UTC whatever offset the text had.
 */
#include "Foundation/ISODate.h"

#include <QLocale>
#include <QRegularExpression>

namespace pm::ISODate {

namespace {

// -12600 seconds make 210 minutes and so "-03:30"; the sign comes from the seconds, as the minutes
// are absolute.
QString offsetText(int seconds)
{
    if (seconds == 0)
        return QStringLiteral("Z");
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString localText(const QDateTime& local)
{
    // QDateTime's own ISO form writes a zero offset as "+00:00"; ours writes "Z".
    return QLocale::c().toString(local, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))
        + offsetText(local.offsetFromUtc());
}

// Milliseconds to add for the digits of a fraction of a second, rounded half away from zero
// (which way "away" is depends on the sign of the whole date).
qint64 fractionMilliseconds(const QString& digits, bool negativeDate)
{
    // Short fractions are padded to three digits: "5" means 500, and no digits give 0.
    const qint64 whole = digits.left(3).leftJustified(3, QLatin1Char('0')).toLongLong();
    const QString rest = digits.mid(3);
    if (rest.isEmpty() || rest.front() < QLatin1Char('5'))
        return whole;
    // Before 1970 the fraction is added to a negative number, so away from zero means down: -1000
    // + 123.5 is -876.5 and becomes -877, which is `whole` left at 123.
    const bool exactlyHalf = rest.front() == QLatin1Char('5') && rest.mid(1).count(QLatin1Char('0')) == rest.size() - 1;
    return exactlyHalf && negativeDate ? whole : whole + 1;
}

int offsetSeconds(const QString& text)
{
    if (text == QLatin1String("Z"))
        return 0;
    // Fixed positions in "+hh:mm": "-03:30" gives -12600.
    const int hours = text.mid(1, 2).toInt();
    const int minutes = text.mid(4, 2).toInt();
    const int seconds = hours * 3600 + minutes * 60;
    return text.front() == QLatin1Char('-') ? -seconds : seconds;
}

} // namespace

QString write(const QDateTime& date)
{
    return localText(date.toLocalTime());
}

QString write(const QDateTime& date, const QTimeZone& zone)
{
    return localText(date.toTimeZone(zone));
}

std::optional<QDateTime> parse(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?(Z|[+-]\\d{2}:\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const int second = match.captured(6).toInt();
    const int offset = offsetSeconds(match.captured(8));
    // The pattern lets any two digits through, such as hour 25. The offset's minutes need a test
    // of their own, as "+01:75" is less than a day in total; for "Z" that piece is empty and reads
    // as 0.
    if (!day.isValid() || hour > 23 || minute > 59 || second > 59 || std::abs(offset) >= 24 * 3600
        || match.captured(8).mid(4, 2).toInt() > 59)
        return std::nullopt;
    const QDateTime whole(day, QTime(hour, minute, second), Qt::OffsetFromUTC, offset);
    const qint64 milliseconds = whole.toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(milliseconds + fractionMilliseconds(match.captured(7), milliseconds < 0),
                                          Qt::UTC);
}

} // namespace pm::ISODate
