/*
 * Runs the telemetry suite from start to end and supplies the fixture its sections work on. Each
 * section is built from this object and shares its switch and log through one shared pointer,
 * which the reporters' callbacks hold as well. A section gets a reporter from make, sets the
 * switch, then reads the log back.
 */
#include "SelfTests/Usage/TelemetryChecks.h"

#include "Platform/UserDefaults.h"
#include "SelfTests/Usage/CannedTransport.h"
#include "SelfTests/Usage/TelemetryDescriptionChecks.h"
#include "SelfTests/Usage/TelemetryEventsChecks.h"
#include "SelfTests/Usage/TelemetryQueueChecks.h"
#include "SelfTests/Usage/TelemetryRecordingChecks.h"

#include <QScopeGuard>

namespace pm {

int TelemetryChecks::runTelemetryChecks(const QStringList&)
{
    TelemetryChecks checks;
    checks.run();
    return checks.suiteRun().finish({QStringLiteral("Telemetry checks: {passed} passed, {failed} failed")});
}

TelemetryChecks::TelemetryChecks(Describe describe)
    : m_describe(std::move(describe))
    , m_root(QStringLiteral("telemetry"))
    // A reserved name that never resolves: nothing can reach it, whatever a reporter does.
    , m_endpoint(QStringLiteral("https://telemetry-selftest.invalid/v1/events"))
    , m_defaults(UserDefaults::suite(QLatin1String(kSuite)))
    , m_reported(std::make_shared<Reported>())
{
}

void TelemetryChecks::run()
{
    // Clears whatever an earlier run left behind, which could otherwise be read as this run's
    // state.
    removeFixture();
    // Cleans up when a section throws as well as on a normal end.
    const auto cleanUp = qScopeGuard([this] { removeFixture(); });
    TelemetryDescriptionChecks(*this).checkDescriptions();
    TelemetryEventsChecks events(*this);
    events.checkLaunch();
    events.checkJSON();
    TelemetryQueueChecks(*this).checkQueue();
    TelemetryRecordingChecks(*this).checkRecording();
}

void TelemetryChecks::removeFixture()
{
    m_root.remove();
    m_defaults->deleteFile();
}

QString TelemetryChecks::queuePath() const
{
    return m_root.pathTo(QLatin1String(kQueueFile));
}

// The callbacks hold the shared state and not this object, so a reporter may outlive the section
// that made it. All reporters of a run use the same queue file and defaults, so what one leaves
// there is there for the next.
std::unique_ptr<Telemetry> TelemetryChecks::make(std::shared_ptr<CannedTransport> transport, bool configured)
{
    return std::make_unique<Telemetry>(
        m_endpoint, configured, std::move(transport), queuePath(),
        [reported = m_reported] {
            const std::lock_guard hold(reported->lock);
            return reported->enabled;
        },
        m_defaults,
        [reported = m_reported](const QString& message, const std::optional<QString>& details) {
            // The lock is needed because a reporter may log from its send loop while a check reads
            // the last entry.
            const std::lock_guard hold(reported->lock);
            reported->logged.append({message, details});
        });
}

std::optional<TelemetryChecks::Logged> TelemetryChecks::lastLog() const
{
    const std::lock_guard hold(m_reported->lock);
    if (m_reported->logged.isEmpty())
        return std::nullopt;
    // Returned by value, so the entry stays valid after the lock is released.
    return m_reported->logged.last();
}

void TelemetryChecks::setEnabled(bool enabled)
{
    const std::lock_guard hold(m_reported->lock);
    // The callback reads the switch at each call, so reporters already made see the change too.
    m_reported->enabled = enabled;
}

QString TelemetryChecks::written(const Telemetry::Outcome& outcome)
{
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a new kind here.
    switch (outcome.kind) {
    case Telemetry::Outcome::Kind::sent:
        return QStringLiteral("sent(%1)").arg(outcome.count);
    case Telemetry::Outcome::Kind::refused:
        return QStringLiteral("refused(%1, status: %2)").arg(outcome.count).arg(outcome.status);
    case Telemetry::Outcome::Kind::kept:
        return QStringLiteral("kept(%1)").arg(outcome.count);
    case Telemetry::Outcome::Kind::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

QString TelemetryChecks::names(const QList<Telemetry::Event>& events)
{
    QStringList found;
    for (const Telemetry::Event& event : events)
        found.append(event.name);
    return found.join(QStringLiteral(", "));
}

} // namespace pm
