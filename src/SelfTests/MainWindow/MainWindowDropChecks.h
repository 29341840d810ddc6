#pragma once
// The "--main-window" suite's group on files dropped on the window.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowDropChecks : public MainWindowChecks {
public:
    explicit MainWindowDropChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkDroppedFiles();
};

} // namespace pm
