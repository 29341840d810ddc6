#include "Foundation/JSONNumbers.h"

#include <cmath>

namespace pm::JSONNumbers {

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // QJsonValue keeps integers exactly; a double only counts when it has no fraction.
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.2e18)
        return std::nullopt;
    return value.toInteger(static_cast<qint64>(number));
}

} // namespace pm::JSONNumbers
