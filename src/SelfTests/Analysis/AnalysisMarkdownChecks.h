#pragma once
// The "--analysis" suite's section on Markdown answers and their copies; the copy checks hop to the
// main thread.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisMarkdownChecks : public AnalysisChecks {
public:
    explicit AnalysisMarkdownChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkMarkdown();
};

} // namespace pm
