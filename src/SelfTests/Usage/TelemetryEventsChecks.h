#pragma once
// The "--telemetry" suite's sections "The launch event" and "JSON": the events a reporter makes
// and how they are written.
// Counts through the suite's run and works in its fixture; owns nothing. The thread that runs the suite.

#include "SelfTests/Usage/TelemetryChecks.h"

namespace pm {

class TelemetryEventsChecks : public TelemetryChecks {
public:
    explicit TelemetryEventsChecks(const TelemetryChecks& suite)
        : TelemetryChecks(suite)
    {
    }

    void checkLaunch();
    void checkJSON();
};

} // namespace pm
