#pragma once
// The chat failure checks of refused answers.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisRefusalChecks : public AnalysisChecks {
public:
    explicit AnalysisRefusalChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkRefusals();
};

} // namespace pm
