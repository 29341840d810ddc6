#pragma once
// The "--main-window" suite's groups on the recordings folder's listing, durations and folder states.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowListingChecks : public MainWindowChecks {
public:
    explicit MainWindowListingChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkListing(const QString& folder);
    void checkDurations(const QString& folder);
    void checkFolderStates(const QString& folder);
};

} // namespace pm
