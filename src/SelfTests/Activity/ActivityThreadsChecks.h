#pragma once
// The sections of the activity checks on recording from other threads, clearing, and the
// mirror into the system journal.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Activity/ActivityChecks.h"

namespace pm {

class ActivityThreadsChecks : public ActivityChecks {
public:
    explicit ActivityThreadsChecks(const ActivityChecks& suite)
        : ActivityChecks(suite)
    {
    }

    void checkConcurrentRecording();
    void checkClear();
    void checkUnifiedLog();
};

} // namespace pm
