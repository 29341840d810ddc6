#pragma once
// The "--models" suite's section on the engine factory: ready, or what's missing, route by route,
// over one set of fixtures.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

struct FactoryRig;

class ModelFactoryChecks : public ModelChecks {
public:
    explicit ModelFactoryChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    void checkFactory();

private:
    // The first steps over the section's fixtures; the account and other routes follow in
    // classes of their own.
    void checkMissingKeys(FactoryRig& rig);
    void checkOpenRouterKey(FactoryRig& rig);
};

} // namespace pm
