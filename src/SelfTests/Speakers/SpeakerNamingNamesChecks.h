#pragma once
// The "--speakers" suite's section "Name cleaning".
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingNamesChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingNamesChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkNameCleaning();
};

} // namespace pm
