#pragma once
// A recording's length read from its audio: the frames its stream decodes to over the file's
// own sample rate (AudioFile::frameCount), for the library's durations and the usage events'
// lengths. Stateless; any thread (it opens the file for the call).

#include <QString>
#include <optional>

namespace pm::AudioDuration {

// Seconds of audio in the file; absent when it can't be read as audio.
std::optional<double> read(const QString& path);

} // namespace pm::AudioDuration
