#pragma once
// A number to at most one fraction digit: written in a locale ("1", "1.5", "1,5"), as the
// short sizes and lengths in the model picker show it, or as a number, as usage events give
// a recording's minutes. Stateless; any thread.

#include <QLocale>
#include <QString>

namespace pm::ShortDecimal {

// Rounded to one fraction digit, halves away from zero.
double rounded(double value);
// rounded(value) written; a whole result has no fraction digit.
QString text(double value, const QLocale& locale = QLocale());

} // namespace pm::ShortDecimal
