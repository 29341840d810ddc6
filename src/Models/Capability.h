#pragma once
// What a model is used for: transcribing recordings or answering prompts.
// A plain value; any thread.

#include "Foundation/RawValue.h"

namespace pm {

enum class Capability { transcription, prompts };

QString rawValue(Capability capability);

template <>
QList<Capability> allCases<Capability>();

} // namespace pm
