#pragma once
// The "--telemetry" suite's section "Failures by their type": the short name a failure is
// reported by, without what its payload says.
// Counts through the suite's run; owns nothing. The thread that runs the suite.

#include "SelfTests/Usage/TelemetryChecks.h"

namespace pm {

class TelemetryDescriptionChecks : public TelemetryChecks {
public:
    explicit TelemetryDescriptionChecks(const TelemetryChecks& suite)
        : TelemetryChecks(suite)
    {
    }

    void checkDescriptions();
};

} // namespace pm
