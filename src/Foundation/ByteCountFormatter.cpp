/*
 * Writes a signed byte count as a short text in decimal units. Counts below 1000 either way stay
 * whole bytes; larger ones are divided by 1000 until the rounded figure drops below 1000 or the
 * units run out, then written without trailing zeros. The words for bytes and for a spelled-out
 * zero go through translation, while the unit names and the decimal point are fixed.
 */
#include "Foundation/ByteCountFormatter.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace pm::ByteCountFormatter {

namespace {

struct Unit {
    const char* name;
    int decimals;  // the platform shows KB whole, MB with one decimal, larger units with two
};

constexpr Unit kUnits[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};

double roundedTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QString number(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Only zeros after a point are dropped: "8.0" becomes "8", while "100" keeps both of its
    // zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

QString fileString(qint64 bytes, Zero zero)
{
    if (bytes == 0 && zero == Zero::spelledOut)
        return QCoreApplication::translate("ByteCountFormatter", "Zero KB");
    const qint64 magnitude = bytes < 0 ? -bytes : bytes;
    if (magnitude < 1000) {
        return magnitude == 1 ? QCoreApplication::translate("ByteCountFormatter", "%1 byte").arg(bytes)
                              : QCoreApplication::translate("ByteCountFormatter", "%1 bytes").arg(bytes);
    }
    // 1,234,567 bytes start as 1234.567 KB, rounded to 1235 and too big; divided again they are
    // 1.234567, rounded to 1.2 and written "1.2 MB".
    double value = double(bytes) / 1000.0;
    for (size_t index = 0; index < std::size(kUnits); ++index) {
        const Unit& unit = kUnits[index];
        const double shown = roundedTo(value, unit.decimals);
        // 999,999 bytes rounds to 1,000 KB: written as the next unit instead.
        if (std::fabs(shown) < 1000.0 || index + 1 == std::size(kUnits))
            return number(shown, unit.decimals) + QLatin1Char(' ') + QLatin1String(unit.name);
        // Divides the unrounded value, so the rounding for one unit never carries into the next.
        value /= 1000.0;
    }
    return {};
}

} // namespace pm::ByteCountFormatter
