#pragma once
// The "--main-window" suite's group on the recordings folders' new name.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowMigrationChecks : public MainWindowChecks {
public:
    explicit MainWindowMigrationChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkFolderMigration();
};

} // namespace pm
