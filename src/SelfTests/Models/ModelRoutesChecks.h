#pragma once
// The "--models" suite's section on routes and model names.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

class ModelRoutesChecks : public ModelChecks {
public:
    explicit ModelRoutesChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    void checkRoutes();

private:
    // The group's steps, in its order.
    void checkWhatRoutesServe();
    void checkAccountModelIDs();
    void checkModelNames();
    void checkRouteDefaults();
};

} // namespace pm
