#pragma once
// The "--telemetry" suite's section "The queue": sending, failed sends, batches and age, the
// cap, the switch turned off and the launch event of new reporters, on one reporter.
// Counts through the suite's run and works in its fixture; owns nothing. The thread that runs the suite.

#include "SelfTests/Usage/TelemetryChecks.h"

namespace pm {

class TelemetryQueueChecks : public TelemetryChecks {
public:
    explicit TelemetryQueueChecks(const TelemetryChecks& suite)
        : TelemetryChecks(suite)
    {
    }

    void checkQueue();

private:
    // The section's steps, in order, on one reporter and its transport: two events sent (gives
    // the install id), failed sends, batches and age, the cap, the switch turned off, and the
    // launch event of new reporters.
    QString checkSending(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkFailedSends(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkBatches(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkCapacity(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkTurningOff(Telemetry& r, const QString& id);
    void checkLaunch(const std::shared_ptr<CannedTransport>& transport);
};

} // namespace pm
