/*
 * Writes a number with the fewest digits that read back as the same value, then makes sure that a
 * finite one shows a point or an exponent.
 */
#include "Foundation/DoubleText.h"

#include <QLocale>
#include <cmath>

namespace pm::DoubleText {

namespace {

QString withFraction(QString digits, bool finite)
{
    // "5" becomes "5.0", while "1e+20" already has an exponent and stays; infinity and NaN get no
    // fraction.
    if (finite && !digits.contains(QLatin1Char('.')) && !digits.contains(QLatin1Char('e')))
        digits += QLatin1String(".0");
    return digits;
}

} // namespace

QString text(double value)
{
    return withFraction(QString::number(value, 'g', QLocale::FloatingPointShortest), std::isfinite(value));
}

QString text(float value)
{
    if (!std::isfinite(value))
        return QString::number(double(value));
    // Qt's shortest form is a double's: widen, then take the fewest digits that narrow back.
    constexpr int kFloatDigits = 9;
    // 0.1f widens to about 0.100000001, yet one digit gives "0.1", which narrows back to the same
    // float, so the first pass ends the search.
    for (int precision = 1; precision < kFloatDigits; ++precision) {
        const QString digits = QString::number(double(value), 'g', precision);
        if (digits.toFloat() == value)
            return withFraction(digits, true);
    }
    // Nine significant digits tell any two floats apart, so this last form needs no test.
    return withFraction(QString::number(double(value), 'g', kFloatDigits), true);
}

} // namespace pm::DoubleText
