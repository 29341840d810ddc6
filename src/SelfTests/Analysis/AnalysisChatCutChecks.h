#pragma once
// The chat checks of answers cut short and the answer's limits.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisChatCutChecks : public AnalysisChecks {
public:
    explicit AnalysisChatCutChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkCutAnswers(ChatRecording& recording);

private:
    void checkAnswerLimits();
};

} // namespace pm
