#pragma once
// The "--speakers" suite's section "Segment durations".
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingDurationsChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingDurationsChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkDurations();
};

} // namespace pm
