#pragma once
// The sections of the activity checks on the Activity window's pure logic: filter and search,
// day sections, copied text, and the drawings of its symbols.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Activity/ActivityChecks.h"

namespace pm {

class ActivityWindowChecks : public ActivityChecks {
public:
    explicit ActivityWindowChecks(const ActivityChecks& suite)
        : ActivityChecks(suite)
    {
    }

    void checkFilter();
    void checkDaysAndText();
    void checkSymbols();
};

} // namespace pm
