#pragma once
// The "--models" suite's group on Browse All Models…'s "Speakers only".
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

class ModelSpeakersChecks : public ModelChecks {
public:
    explicit ModelSpeakersChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    void checkSpeakersFilter();
};

} // namespace pm
