#pragma once
// The chat failure checks of running out of credits.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisCreditChecks : public AnalysisChecks {
public:
    explicit AnalysisCreditChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkCredits();
};

} // namespace pm
