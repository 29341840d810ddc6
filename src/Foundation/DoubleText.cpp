#include "Foundation/DoubleText.h"

#include <QLocale>
#include <cmath>

namespace pm::DoubleText {

QString text(double value)
{
    QString digits = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !digits.contains(QLatin1Char('.')) && !digits.contains(QLatin1Char('e')))
        digits += QLatin1String(".0");
    return digits;
}

} // namespace pm::DoubleText
