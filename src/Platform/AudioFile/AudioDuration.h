#pragma once
// A recording's length read from its audio: the frame count over the file's own sample rate,
// as the container states it or measured from the packets where it doesn't, for the library's
// durations and the usage events' lengths. Stateless; any thread (it opens the file for the call).

#include <QString>
#include <optional>

namespace pm::AudioDuration {

// Seconds of audio in the file; absent when it can't be read as audio.
std::optional<double> read(const QString& path);

} // namespace pm::AudioDuration
