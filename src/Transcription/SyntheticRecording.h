#pragma once
// Recordings whose content is known to the millisecond, for the checks: faint noise with loud
// 1 kHz beeps at chosen times and channels, and where such beeps start in a file (to show where
// a slice begins and ends). Stateless; any thread.

#include <QList>
#include <QString>

namespace pm::SyntheticRecording {

struct Beep {
    double time = 0;  // seconds from the start
    int channel = 0;
};

// AAC at 128,000 bit/s when the extension is exactly "m4a", else 16-bit big-endian linear PCM
// (AIFF). Each beep is 200 ms of a 1 kHz sine at 0.8 with 10 ms fades, on its own channel,
// over noise of 0.001 on every channel from a generator seeded alike on every call. Writes
// one second at a time. Throws AudioFileError.
void writeRecording(const QString& path, double duration, int sampleRate, int channels, const QList<Beep>& beeps);

// Seconds at which the first channel first rises above 0.1, each at least half a second
// after the one before. Throws AudioFileError when the file can't be read.
QList<double> onsets(const QString& path);

} // namespace pm::SyntheticRecording
