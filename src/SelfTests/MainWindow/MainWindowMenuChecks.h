#pragma once
// The "--main-window" suite's group on what the menus act on and allow.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowMenuChecks : public MainWindowChecks {
public:
    explicit MainWindowMenuChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkMenus(const QString& folder);
};

} // namespace pm
