#pragma once
// The "--speakers" suite's section "Recent names".
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingRecentNamesChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingRecentNamesChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkRecentNames();
};

} // namespace pm
