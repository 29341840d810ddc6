#pragma once
// The direct-key section "Anthropic: the model list".
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/DirectKeyChecks.h"

namespace pm {

class DirectKeyModelsChecks : public DirectKeyChecks {
public:
    explicit DirectKeyModelsChecks(const DirectKeyChecks& suite)
        : DirectKeyChecks(suite)
    {
    }

    void checkAnthropicModels();
};

} // namespace pm
