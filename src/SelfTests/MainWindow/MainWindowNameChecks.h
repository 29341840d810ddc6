#pragma once
// The "--main-window" suite's group on recording names and the dates read from them.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowNameChecks : public MainWindowChecks {
public:
    explicit MainWindowNameChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkNames();
};

} // namespace pm
