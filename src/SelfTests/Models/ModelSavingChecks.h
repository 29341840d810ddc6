#pragma once
// The "--models" suite's section on model choices, efforts and OpenRouter's region, saved.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

class ModelSavingChecks : public ModelChecks {
public:
    explicit ModelSavingChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    void checkSaving();
};

} // namespace pm
