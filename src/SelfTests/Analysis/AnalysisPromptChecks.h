#pragma once
// The "--analysis" suite's section on prompts.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisPromptChecks : public AnalysisChecks {
public:
    explicit AnalysisPromptChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkPrompts();
};

} // namespace pm
