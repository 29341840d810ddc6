#pragma once
// The "--analysis" suite's section on answer files.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisFileChecks : public AnalysisChecks {
public:
    explicit AnalysisFileChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkFiles();
};

} // namespace pm
