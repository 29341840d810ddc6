#pragma once
// The "--main-window" suite's group on the program's links.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowLinkChecks : public MainWindowChecks {
public:
    explicit MainWindowLinkChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkLinks();
};

} // namespace pm
