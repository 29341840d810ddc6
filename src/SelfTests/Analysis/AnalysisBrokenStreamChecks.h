#pragma once
// The chat failure checks of broken streams: cut streams, error events and error codes.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/AnalysisChecks.h"

namespace pm {

class AnalysisBrokenStreamChecks : public AnalysisChecks {
public:
    explicit AnalysisBrokenStreamChecks(const AnalysisChecks& suite)
        : AnalysisChecks(suite)
    {
    }

    void checkBrokenStreams();

private:
    void checkCutStreams();
    void checkErrorEvents();
    void checkErrorCodes();
};

} // namespace pm
