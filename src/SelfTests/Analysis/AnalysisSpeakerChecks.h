#pragma once
// The "--analysis" suite's section on speaker names in answers.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisSpeakerChecks : public AnalysisChecks {
public:
    explicit AnalysisSpeakerChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkSpeakerRenaming();
};

} // namespace pm
