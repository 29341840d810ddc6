#pragma once
// A recording for the checks whose sound tells the time: faint noise and, every 5 s from
// 2 s on, a short beep whose pitch counts the beeps (500 Hz, 600 Hz, …), so that any part cut
// from it tells at which second of the whole it starts. Stateless; any thread.

#include <QString>
#include <optional>

namespace pm::ClockRecording {

// AAC in .m4a, 48 kHz, two equal channels, 128,000 bit/s. Throws AudioFileError.
void write(const QString& path, double duration);

// The second of the clock recording at which the audio file starts, to the hundredth; none
// when no beep lies past its first 0.3 s and before its last 0.2 s, or its pitch can't be
// counted. Throws AudioFileError.
std::optional<double> start(const QString& path);

} // namespace pm::ClockRecording
