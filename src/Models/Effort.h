#pragma once
// The reasoning effort a prompt may ask of a model; its raw value is the word the
// provider APIs take ("none" for off). A plain value; any thread.

#include "Foundation/RawValue.h"

namespace pm {

enum class Effort { off, minimal, low, medium, high, xhigh, max };

QString rawValue(Effort effort);
QString title(Effort effort);  // localized

template <>
QList<Effort> allCases<Effort>();

} // namespace pm
