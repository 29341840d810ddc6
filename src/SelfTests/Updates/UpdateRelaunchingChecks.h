#pragma once
// The "--updates" suite's section "Relaunching": the relaunch waits for the app to quit, then
// opens it.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateRelaunchingChecks : public UpdateChecks {
public:
    explicit UpdateRelaunchingChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkRelaunching();
};

} // namespace pm
