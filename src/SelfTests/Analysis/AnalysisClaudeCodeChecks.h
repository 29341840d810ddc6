#pragma once
// The "--analysis" suite's sections on the claude tool's output and its command line.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisClaudeCodeChecks : public AnalysisChecks {
public:
    explicit AnalysisClaudeCodeChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkParsing();
    void checkArguments();
};

} // namespace pm
