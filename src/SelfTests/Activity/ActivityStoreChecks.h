#pragma once
// The sections of the activity checks that write and read the store's files.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Activity/ActivityChecks.h"

namespace pm {

class ActivityStoreChecks : public ActivityChecks {
public:
    explicit ActivityStoreChecks(const ActivityChecks& suite)
        : ActivityChecks(suite)
    {
    }

    void checkFileDates();
    void checkRoundTrip();
    void checkRotation();
    void checkRecentEntries();
    void checkDamagedLines();
    void checkCapacity();
    void checkClockSetBack();
};

} // namespace pm
