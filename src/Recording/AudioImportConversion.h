#pragma once
// Converts a source's sound to AAC in an .m4a file: every audio track decoded and mixed into
// one, resampled or mixed down only where AAC needs it, with throttled progress and
// cancellation checked for every piece of the mix. Stateless; the importing thread.

#include "Foundation/Clock.h"

#include <QString>
#include <functional>

namespace pm::AudioImport {

using Progress = std::function<void(double fraction)>;

// Progress reports at most one per `kProgressInterval` seconds of `clock`; the final 1.0
// is the caller's. Throws Failure::conversion or CancellationError; a partly written
// output is left to the caller to remove.
void convert(const QString& source, const QString& fileName, const QString& output, const Progress& progress,
             Clock& clock = Clock::system());

inline constexpr double kProgressInterval = 0.25;
inline constexpr int kBitRate = 128000;

} // namespace pm::AudioImport
