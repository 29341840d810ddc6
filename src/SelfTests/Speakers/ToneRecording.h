#pragma once
// The audio file the speaker-naming checks play their samples from: AAC stereo at 48 kHz and
// 128 kb/s, a 220 Hz tone at 0.05 in whole blocks of 4,800 frames, so the length is the seconds
// raised to the next tenth. Stateless; any thread.

#include <QString>

namespace pm::ToneRecording {

// Writes the file; throws the writer's error.
void write(const QString& path, double seconds);

} // namespace pm::ToneRecording
