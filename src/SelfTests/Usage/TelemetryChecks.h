#pragma once
// The "--telemetry" self-check suite: drives real usage reporters against a canned transport,
// a private defaults suite, a throw-away folder, a sharing switch and a log catcher of its
// own, and prints one line per check in five sections. Never touches the network, the user's
// defaults or the real queue. Owns the fixture (removed at the end of a run); the thread that
// runs it, the reporters' send loops reading the switch and writing the log from theirs.

#include "Models/Telemetry.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pm {

class CannedTransport;
class UserDefaults;

class TelemetryChecks : public SelfTest::Checks {
public:
    static constexpr char kSuite[] = "com.northwick.murmurcastle.telemetry-selftest";
    static constexpr char kQueueFile[] = "usage-events.json";

    struct Logged {
        QString message;
        std::optional<QString> details;
    };

    // The short name of an error: the reporter's by default.
    using Describe = std::function<QString(const std::exception_ptr&)>;

    // The suite's entry: 0 when every check held, else 1. The arguments aren't read.
    static int runTelemetryChecks(const QStringList& arguments);

    // Nothing is made on disk until a reporter first saves its queue.
    explicit TelemetryChecks(Describe describe = &Telemetry::describe);

    // Empties the defaults suite, runs the five sections, then removes the folder and the suite.
    void run();

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    const QString& folder() const { return m_root.path(); }

    // A new reporter on the fixture: its folder's queue, its defaults, switch and log.
    std::unique_ptr<Telemetry> make(std::shared_ptr<CannedTransport> transport, bool configured);
    std::optional<Logged> lastLog() const;
    void setEnabled(bool enabled);

    // The sections, in the order run() takes them.
    void checkDescriptions();
    void checkLaunch();
    void checkJSON();
    void checkQueue();
    void checkRecording();

private:
    // The queue section's steps, in order, on one reporter and its transport: two events sent
    // (gives the install id), failed sends, batches and age, the cap, the switch turned off, and
    // the launch event of new reporters.
    QString checkSending(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkFailedSends(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkBatches(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkCapacity(const std::shared_ptr<CannedTransport>& transport, Telemetry& r);
    void checkTurningOff(Telemetry& r, const QString& id);
    void checkLaunch(const std::shared_ptr<CannedTransport>& transport);

    void removeFixture();
    QString queuePath() const;
    // Failure details: "kept(50)", "refused(1, status: 400)"; "launch, prompt".
    static QString written(const Telemetry::Outcome& outcome);
    static QString names(const QList<Telemetry::Event>& events);

    Describe m_describe;
    SelfTest::TemporaryRoot m_root;
    QUrl m_endpoint;
    std::shared_ptr<UserDefaults> m_defaults;

    mutable std::mutex m_lock;  // guards the switch and the log
    bool m_enabled = true;
    QList<Logged> m_logged;
};

} // namespace pm
