#pragma once
// Which limit cut an answer short, with the texts that explain it to the user.
// A plain value; any thread.

#include "Foundation/RawValue.h"

namespace pm {

enum class AnswerLimit { longestAnswer, model, context };

QString rawValue(AnswerLimit limit);
// Completes a sentence that begins with a model's name and "reached"; localized.
QString reached(AnswerLimit limit);
// What the user can do, to be followed by a full stop; localized.
QString remedy(AnswerLimit limit);

template <>
QList<AnswerLimit> allCases<AnswerLimit>();

} // namespace pm
