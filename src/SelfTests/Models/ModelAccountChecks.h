#pragma once
// The engine factory's steps on the Parleyminder account, OpenRouter's regions and zero retention,
// over the factory section's fixtures.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

struct FactoryRig;

class ModelAccountChecks : public ModelChecks {
public:
    explicit ModelAccountChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    // In this order, after the factory section's first steps.
    void checkAccount(FactoryRig& rig);
    void checkRegions(FactoryRig& rig);
    void checkZeroRetention(FactoryRig& rig);
};

} // namespace pm
