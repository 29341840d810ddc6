#pragma once
// The "--updates" suite's section "Versions": how versions and builds compare.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Updates/UpdateChecks.h"

namespace pm {

class UpdateVersionsChecks : public UpdateChecks {
public:
    explicit UpdateVersionsChecks(const UpdateChecks& suite)
        : UpdateChecks(suite)
    {
    }

    void checkVersions();
};

} // namespace pm
