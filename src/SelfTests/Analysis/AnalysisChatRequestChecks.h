#pragma once
// The chat checks of the options a chat request carries.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisChatRequestChecks : public AnalysisChecks {
public:
    explicit AnalysisChatRequestChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkRequestOptions();
};

} // namespace pm
