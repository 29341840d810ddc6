#pragma once
// The "--main-window" suite's groups on transcription states and their progress fraction.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowTranscriptionStateChecks : public MainWindowChecks {
public:
    explicit MainWindowTranscriptionStateChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkTranscriptionStates(const QString& folder);
    void checkProgressFraction();
};

} // namespace pm
