#pragma once
// The "--speakers" suite's section "Undoing the names".
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingUndoChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingUndoChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkUndo();
};

} // namespace pm
