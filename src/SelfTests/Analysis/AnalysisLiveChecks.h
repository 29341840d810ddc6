#pragma once
// The "--analysis" suite's section with the real claude tool, run with "--live".
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisLiveChecks : public AnalysisChecks {
public:
    explicit AnalysisLiveChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkLive();
};

} // namespace pm
