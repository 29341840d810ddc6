#pragma once
// The "--analysis" suite's section on answer runs through fake claude tools.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisFakeRunChecks : public AnalysisChecks {
public:
    explicit AnalysisFakeRunChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkFakeRuns();
};

} // namespace pm
