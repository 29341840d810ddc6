#include "Foundation/ShortDecimal.h"

#include <cmath>

namespace pm::ShortDecimal {

QString text(double value, const QLocale& locale)
{
    const double rounded = std::round(value * 10) / 10;
    return locale.toString(rounded, 'f', rounded == std::round(rounded) ? 0 : 1);
}

} // namespace pm::ShortDecimal
