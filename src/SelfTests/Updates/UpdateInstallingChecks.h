#pragma once
// The "--updates" suite's section "Installing": the new version in the app's place, and nothing
// left beside it.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateInstallingChecks : public UpdateChecks {
public:
    explicit UpdateInstallingChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkInstalling();
};

} // namespace pm
