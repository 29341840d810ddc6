#pragma once
// Reading numbers out of JSON values by what they must be: an integer is a JSON number
// without a fraction that a qint64 holds (exact, as QJsonValue keeps it). The one rule for
// whole numbers in JSON; JSONRecord reads its members' integers with it.
// Stateless; any thread.

#include <QJsonValue>
#include <optional>

namespace pm::JSONNumbers {

// None for anything but such a number: a fraction, a string, null.
std::optional<qint64> integer(const QJsonValue& value);
// Such an integer when it is above 0; none otherwise.
std::optional<qint64> positiveInteger(const QJsonValue& value);

} // namespace pm::JSONNumbers
