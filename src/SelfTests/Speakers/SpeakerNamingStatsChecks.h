#pragma once
// The "--speakers" suite's section "Talk statistics and excerpts".
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingStatsChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingStatsChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkStatsAndText();

private:
    // The section's parts, in their order.
    void checkTalkStatistics();
    void checkExcerpts();
};

} // namespace pm
