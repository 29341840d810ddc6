#pragma once
// The "--main-window" suite's group on renaming recordings and moving them to the Trash.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowRenameAndTrashChecks : public MainWindowChecks {
public:
    explicit MainWindowRenameAndTrashChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkRenameAndTrash();
};

} // namespace pm
