#pragma once
// The "--analysis" suite's chat answers over a scripted OpenRouter: a streamed run, then the
// request's options and cut answers through their own checks.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisChatRunChecks : public AnalysisChecks {
public:
    explicit AnalysisChatRunChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkChatCompletions();

private:
    void checkStreamedRun(ChatRecording& recording);
};

} // namespace pm
