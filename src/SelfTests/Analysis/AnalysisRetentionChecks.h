#pragma once
// The chat failure checks of zero data retention.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisRetentionChecks : public AnalysisChecks {
public:
    explicit AnalysisRetentionChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkRetention();
};

} // namespace pm
