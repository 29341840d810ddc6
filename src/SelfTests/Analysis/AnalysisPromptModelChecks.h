#pragma once
// The "--analysis" suite's section on a prompt's own model.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisPromptModelChecks : public AnalysisChecks {
public:
    explicit AnalysisPromptModelChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkPromptModels();

private:
    void checkCustomPrompt(AppSettings& settings, EngineFactory& factory, const QString& audio,
                           const QString& emailAnswer);
};

} // namespace pm
