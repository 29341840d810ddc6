#pragma once
// The "--main-window" suite's group on searching the recordings.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowSearchChecks : public MainWindowChecks {
public:
    explicit MainWindowSearchChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkSearch(const QString& folder);
};

} // namespace pm
