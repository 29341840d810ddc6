#pragma once
// The "--main-window" suite's group on the recording's player.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowPlayerChecks : public MainWindowChecks {
public:
    explicit MainWindowPlayerChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkPlayer(const QString& folder);
};

} // namespace pm
