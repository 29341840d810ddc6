#pragma once
// What one speech engine (a provider and model) accepts: slice lengths, slices in flight,
// the slice encoding and what it can annotate. A plain value; any thread.

#include "Transcription/SliceFormat.h"

namespace pm {

struct SpeechLimits {
    double longestAnnotatedSlice = 0;  // seconds, with speakers or word times asked for
    double longestPlainSlice = 0;      // seconds, with neither
    double automaticSlice = 0;         // seconds, when the user leaves the length automatic
    int slicesAtOnce = 1;              // below 1 counts as 1
    SliceFormat audioFormat = SliceFormat::aacMono16k;
    bool speakers = false;
    bool wordTimestamps = false;
    bool segmentTimestamps = false;

    bool operator==(const SpeechLimits&) const = default;
};

} // namespace pm
