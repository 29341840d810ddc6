#pragma once
// The "--list" and "--capture" self-check commands: the device listing, then with "--capture"
// a short recording through the application's own session and exporter (microphone and system
// audio, optionally switching microphones halfway), mixed into a new private folder in the
// temporary folder, with what each track received. Owns the listing and the session while it
// runs. Main thread.

#include "AudioSystem/AudioDevice.h"

#include <QStringList>
#include <optional>

namespace pm::TestCapture {

// Each stretch's length when "--seconds" gives no finite number.
inline constexpr double kDefaultSeconds = 5.0;

// 0 when the listing was printed and, with "--capture", the recording was exported; else 1.
int runListOrCapture(const QStringList& arguments);

// The value of "--seconds" read strictly as a finite number, else kDefaultSeconds.
double seconds(const QStringList& arguments);

} // namespace pm::TestCapture
