#pragma once
// The engine factory's steps on Gemini keys, Claude Code and the other routes, over the factory
// section's fixtures.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

struct FactoryRig;

class ModelClaudeCodeChecks : public ModelChecks {
public:
    explicit ModelClaudeCodeChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    // In this order, after the account's steps.
    void checkGeminiKeys(FactoryRig& rig);
    void checkClaudeCode(FactoryRig& rig);
    void checkOtherRoutes(FactoryRig& rig);
};

} // namespace pm
