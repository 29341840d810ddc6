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
    TelemetryChecks& operator=(const TelemetryChecks&) = delete;

    // Empties the defaults suite, runs the five sections, then removes the folder and the suite.
    void run();

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    const QString& folder() const { return m_root.path(); }

    // A new reporter on the fixture: its folder's queue, its defaults, switch and log.
    std::unique_ptr<Telemetry> make(std::shared_ptr<CannedTransport> transport, bool configured);
    std::optional<Logged> lastLog() const;
    void setEnabled(bool enabled);

protected:
    // A section's checks share the suite's run, fixture, switch and log.
    TelemetryChecks(const TelemetryChecks& suite) = default;

    const Describe& describer() const { return m_describe; }
    const QUrl& endpoint() const { return m_endpoint; }
    UserDefaults& defaults() const { return *m_defaults; }
    QString queuePath() const;
    // Failure details: "kept(50)", "refused(1, status: 400)"; "launch, prompt".
    static QString written(const Telemetry::Outcome& outcome);
    static QString names(const QList<Telemetry::Event>& events);

private:
    // The switch the reporters read and the log they write, from their send loops too.
    struct Reported {
        std::mutex lock;  // guards the switch and the log
        bool enabled = true;
        QList<Logged> logged;
    };

    void removeFixture();

    Describe m_describe;
    SelfTest::TemporaryRoot m_root;
    QUrl m_endpoint;
    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<Reported> m_reported;
};

} // namespace pm
