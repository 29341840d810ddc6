#pragma once
// The direct-key section "Anthropic: failures and retries": statuses and error events.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/DirectKeyChecks.h"

namespace pm {

class DirectKeyFailuresChecks : public DirectKeyChecks {
public:
    explicit DirectKeyFailuresChecks(const DirectKeyChecks& suite)
        : DirectKeyChecks(suite)
    {
    }

    void checkAnthropicFailures();

private:
    // The section's steps, in the order it takes them.
    void checkAnthropicStatuses();
    void checkAnthropicErrorEvents();
};

} // namespace pm
