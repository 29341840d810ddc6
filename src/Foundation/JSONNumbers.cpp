#include "Foundation/JSONNumbers.h"

#include <cmath>

namespace pm::JSONNumbers {

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // QJsonValue keeps integers exactly; a double only counts when it has no fraction. 2^63
    // itself doesn't fit, every whole double below it does (the test also refuses NaN and
    // the infinities).
    const double number = value.toDouble();
    if (std::trunc(number) != number || !(std::fabs(number) < 9223372036854775808.0))
        return std::nullopt;
    return value.toInteger(static_cast<qint64>(number));
}

std::optional<qint64> positiveInteger(const QJsonValue& value)
{
    const std::optional<qint64> number = integer(value);
    return number && *number > 0 ? number : std::nullopt;
}

} // namespace pm::JSONNumbers
