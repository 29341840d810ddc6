#pragma once
// The "--analysis" suite's chat failures: too long, then credits, refusals, retention and broken
// streams through their own checks.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisChatFailureChecks : public AnalysisChecks {
public:
    explicit AnalysisChatFailureChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkChatFailures();

private:
    void checkTooLong();
};

} // namespace pm
