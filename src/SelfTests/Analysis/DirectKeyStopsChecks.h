#pragma once
// The direct-key section "Anthropic: stops, refusals and a fallback model".
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/DirectKeyChecks.h"

namespace pm {

class DirectKeyStopsChecks : public DirectKeyChecks {
public:
    explicit DirectKeyStopsChecks(const DirectKeyChecks& suite)
        : DirectKeyChecks(suite)
    {
    }

    void checkAnthropicStops();

private:
    // The section's steps, in the order it takes them.
    void checkAnthropicStopReasons();
    void checkAnthropicFallbacks();
};

} // namespace pm
