#pragma once
// The "--main-window" suite's groups on loading a recording's transcript and its text.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/MainWindow/MainWindowChecks.h"

namespace pm {

class MainWindowTranscriptChecks : public MainWindowChecks {
public:
    explicit MainWindowTranscriptChecks(const MainWindowChecks& suite)
        : MainWindowChecks(suite)
    {
    }

    void checkTranscriptLoading(const QString& folder);
    void checkTranscriptText();
};

} // namespace pm
