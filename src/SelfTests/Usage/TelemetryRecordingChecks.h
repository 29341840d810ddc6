#pragma once
// The "--telemetry" suite's section "Recording from any thread".
// Counts through the suite's run and works in its fixture; owns nothing. The thread that runs the suite.

#include "SelfTests/Usage/TelemetryChecks.h"

namespace pm {

class TelemetryRecordingChecks : public TelemetryChecks {
public:
    explicit TelemetryRecordingChecks(const TelemetryChecks& suite)
        : TelemetryChecks(suite)
    {
    }

    void checkRecording();
};

} // namespace pm
