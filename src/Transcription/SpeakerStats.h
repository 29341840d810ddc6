#pragma once
// How much one speaker talked: runs of consecutive lines, seconds in all, and the part of
// everybody's talk that makes. A plain value; any thread.

namespace pm {

struct SpeakerStats {
    int turns = 0;
    double talkTime = 0;  // seconds
    double share = 0;     // 0 to 1; 0 when nobody talked

    bool operator==(const SpeakerStats&) const = default;
};

} // namespace pm
