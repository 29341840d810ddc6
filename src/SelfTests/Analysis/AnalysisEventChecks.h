#pragma once
// The "--analysis" suite's section on reading server-sent events.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisEventChecks : public AnalysisChecks {
public:
    explicit AnalysisEventChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkServerSentEvents();
};

} // namespace pm
