#pragma once
// What the system-audio track records: every app, or only the app in the call.
// A plain value; any thread.

#include "Foundation/RawValue.h"

namespace pm {

// Stored as its raw value; meetingAppOnly keeps the former raw value "teamsOnly".
enum class SystemAudioSource { allApps, meetingAppOnly };

QString rawValue(SystemAudioSource source);
QString title(SystemAudioSource source);  // localized

template <>
QList<SystemAudioSource> allCases<SystemAudioSource>();

} // namespace pm
