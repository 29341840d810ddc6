#pragma once
// The direct-key section "Anthropic: the request, and a streamed answer": the run, the fallback
// rule and the limits.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/DirectKeyChecks.h"

namespace pm {

class DirectKeyRequestChecks : public DirectKeyChecks {
public:
    explicit DirectKeyRequestChecks(const DirectKeyChecks& suite)
        : DirectKeyChecks(suite)
    {
    }

    void checkAnthropicRequest();

private:
    // The section's steps, in the order it takes them.
    void checkAnthropicRun();
    void checkFallbackRule();
    void checkAnthropicLimits();
};

} // namespace pm
