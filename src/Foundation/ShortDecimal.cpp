/*
 * text() chooses the digits after rounding, so 1.96 is written "2" and not "2.0".
 */
#include "Foundation/ShortDecimal.h"

#include <cmath>

namespace pm::ShortDecimal {

double rounded(double value)
{
    return std::round(value * 10) / 10;
}

QString text(double value, const QLocale& locale)
{
    const double shown = rounded(value);
    return locale.toString(shown, 'f', shown == std::round(shown) ? 0 : 1);
}

} // namespace pm::ShortDecimal
