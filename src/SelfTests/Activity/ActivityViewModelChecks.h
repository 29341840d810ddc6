#pragma once
// The section of the activity checks that drives the Activity window's view model without a
// window: what it shows, when it asks the list to scroll, filters, selection, copying, details
// and clearing.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Activity/ActivityChecks.h"

namespace pm {

class ActivityViewModelChecks : public ActivityChecks {
public:
    explicit ActivityViewModelChecks(const ActivityChecks& suite)
        : ActivityChecks(suite)
    {
    }

    void checkViewModel();
};

} // namespace pm
