#pragma once
// Dates as the activity files hold them: local time with its offset and milliseconds
// ("2026-09-26T14:03:12.345+02:00", "Z" for a zero offset), and the reading back of ISO 8601.
// Stateless; any thread.

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace pm::ActivityFileDate {

// The date in the system's time zone as it is at the time of the call.
QString string(const QDateTime& date);
// The same in the given zone.
QString string(const QDateTime& date, const QTimeZone& zone);

// ISO 8601 with or without fractional seconds, "Z" or a "+hh:mm" offset; rounded to the
// nearest millisecond, half away from zero. Anything else gives no date.
std::optional<QDateTime> date(const QString& text);

} // namespace pm::ActivityFileDate
