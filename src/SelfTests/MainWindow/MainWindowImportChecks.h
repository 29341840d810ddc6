#pragma once
// The "--main-window" suite's group on importing audio files.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowImportChecks : public MainWindowChecks {
public:
    explicit MainWindowImportChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkAudioImport();
};

} // namespace pm
