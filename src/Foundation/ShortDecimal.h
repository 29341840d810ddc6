#pragma once
// A number written with at most one fraction digit in a locale ("1", "1.5", "1,5"), as
// the short sizes and lengths in the model picker show it.
// Stateless; any thread.

#include <QLocale>
#include <QString>

namespace pm::ShortDecimal {

// Rounded to one fraction digit, halves away from zero; a whole result has none.
QString text(double value, const QLocale& locale = QLocale());

} // namespace pm::ShortDecimal
