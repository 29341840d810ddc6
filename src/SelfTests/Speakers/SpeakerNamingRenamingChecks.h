#pragma once
// The "--speakers" suite's section "Renaming a transcript file".
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingRenamingChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingRenamingChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkRenamingRoundTrip();
};

} // namespace pm
