#pragma once
// The "--models" suite's section on credentials: where each key is kept and read.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

class ModelCredentialsChecks : public ModelChecks {
public:
    explicit ModelCredentialsChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    void checkCredentials();
};

} // namespace pm
