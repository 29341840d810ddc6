#pragma once
// The "--main-window" suite's groups on the folder watcher and the library's live updates.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowWatcherChecks : public MainWindowChecks {
public:
    explicit MainWindowWatcherChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkWatcher();
    void checkLiveUpdates();
};

} // namespace pm
