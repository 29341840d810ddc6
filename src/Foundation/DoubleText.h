#pragma once
// A double as the system writes one into its messages: the shortest digits that read back
// as the same number, with ".0" after a whole number ("48000.0", "44100.5").
// Stateless; any thread.

#include <QString>

namespace pm::DoubleText {

QString text(double value);
// The shortest digits that read back as the same single-precision value ("0.5", "0.49999997").
QString text(float value);

} // namespace pm::DoubleText
