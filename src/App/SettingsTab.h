#pragma once
// The tabs of the Settings window, as warnings and failures name the one that fixes them.
// Stored by its raw value; a plain value; any thread.

#include "Foundation/RawValue.h"

namespace pm {

enum class SettingsTab { general, transcription, claude, models, permissions };

QString rawValue(SettingsTab tab);

template <>
QList<SettingsTab> allCases<SettingsTab>();

} // namespace pm
