#pragma once
// ISO 8601 dates as the program writes and reads them: written with milliseconds and the
// zone's offset ("2026-09-26T14:03:12.345+02:00", "Z" for a zero offset), read back from the
// internet form with or without a fraction. The one reader of such dates: the activity files,
// the gateway's answers and the usage events use it. Stateless; any thread.

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace pm::ISODate {

// The date as local time in the system's time zone as it is at the time of the call.
QString write(const QDateTime& date);
// The same in the given zone.
QString write(const QDateTime& date, const QTimeZone& zone);

// ISO 8601 with or without fractional seconds, "Z" or a "+hh:mm" offset; rounded to the
// nearest millisecond, half away from zero. Anything else gives no date.
std::optional<QDateTime> parse(const QString& text);

} // namespace pm::ISODate
