#pragma once
// Reading numbers out of JSON values by what they must be: an integer is a JSON number
// without a fraction that fits 64 bits (exact, as QJsonValue keeps it).
// Stateless; any thread.

#include <QJsonValue>
#include <optional>

namespace pm::JSONNumbers {

// None for anything but such a number: a fraction, a string, null.
std::optional<qint64> integer(const QJsonValue& value);

} // namespace pm::JSONNumbers
