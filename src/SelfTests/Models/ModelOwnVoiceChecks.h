#pragma once
// The "--models" suite's section on the person at the microphone, in Settings.
// Counts through the suite's run; owns nothing. Main thread.

#include "SelfTests/Models/ModelChecks.h"

namespace pm {

class ModelOwnVoiceChecks : public ModelChecks {
public:
    explicit ModelOwnVoiceChecks(const ModelChecks& suite)
        : ModelChecks(suite)
    {
    }

    void checkOwnVoice();
};

} // namespace pm
