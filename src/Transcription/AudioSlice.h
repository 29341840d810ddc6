#pragma once
// One planned slice of a recording: the span it answers for and where its audio begins.
// A plain value; owns nothing.
// Any thread.

namespace pm {

struct AudioSlice {
    double start = 0;      // seconds from the recording's start
    double end = 0;        // the next slice starts here
    double audioStart = 0; // start minus the overlap, never below 0

    bool operator==(const AudioSlice&) const = default;
};

} // namespace pm
