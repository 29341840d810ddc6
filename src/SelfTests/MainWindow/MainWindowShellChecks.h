#pragma once
// The "--main-window" suite's small shell rules: signing, the language menu, quit reasons.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowShellChecks : public MainWindowChecks {
public:
    explicit MainWindowShellChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkSigning();
    void checkLanguageMenu();
    void checkQuitReasons();
};

} // namespace pm
