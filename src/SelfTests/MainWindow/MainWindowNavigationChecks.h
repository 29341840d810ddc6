#pragma once
// The "--main-window" suite's group on moving between recordings.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowNavigationChecks : public MainWindowChecks {
public:
    explicit MainWindowNavigationChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkNavigation(const QString& folder);
};

} // namespace pm
