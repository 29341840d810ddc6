#pragma once
// The usage reporter: anonymous usage events (names, routes, model ids, outcomes as short error
// names, durations, version, system, processor kind, locale; never what was recorded, said or
// asked) queued in a file and sent to the gateway in batches while sharing is on. A local build
// reports nothing. Owns the queue, under one mutex, the serial queue "Parleyminder.Telemetry"
// that writes its file (never the caller's thread), and the background work of its send loop,
// which it stops and joins when it goes; the file's last write is done before it goes. start() on the main thread; everything else may be
// called from any thread; sends run outside the mutex, one flush at a time.

#include "Core/AppVersion.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/Clock.h"
#include "Foundation/SerialQueue.h"
#include "Models/ModelChoice.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pm {

class HTTPTransport;
class UserDefaults;

class Telemetry {
public:
    static constexpr qsizetype kBatchSize = 50;
    static constexpr qsizetype kCapacity = 500;
    static constexpr qint64 kMaximumAgeSeconds = 7 * 24 * 3600;
    static constexpr double kFirstDelay = 5;
    static constexpr double kInterval = 600;

    struct Event {
        QString name;
        QDateTime at;
        QMap<QString, QString> strings;
        QMap<QString, double> numbers;

        // The flat form: "name", "at" (UTC with milliseconds), then the strings, then the
        // numbers; a later entry replaces an earlier one of the same key.
        QJsonObject json() const;
        // None unless "name" is text and "at" is a date with milliseconds; other text members
        // become strings, numbers numbers, anything else is ignored.
        static std::optional<Event> fromJSON(const QJsonObject& object);
        bool operator==(const Event&) const = default;
    };

    // What a send or a flush achieved.
    struct Outcome {
        enum class Kind { sent, refused, kept, nothing };
        Kind kind = Kind::nothing;
        qsizetype count = 0;
        int status = 0;  // refused: the gateway's status; 0 when the body couldn't be made

        static Outcome sent(qsizetype count) { return {Kind::sent, count, 0}; }
        static Outcome refused(qsizetype count, int status) { return {Kind::refused, count, status}; }
        static Outcome kept(qsizetype count) { return {Kind::kept, count, 0}; }
        static Outcome nothing() { return {}; }
        bool operator==(const Outcome&) const = default;
    };

    using IsEnabled = std::function<bool()>;
    using Log = std::function<void(const QString& message, const std::optional<QString>& details)>;

    // isEnabled and log may be called from any thread. The clock dates events and paces the
    // send loop; its sleeps must wake on a cancel.
    Telemetry(QUrl endpoint, bool isConfigured, std::shared_ptr<HTTPTransport> transport, QString queuePath,
              IsEnabled isEnabled, std::shared_ptr<UserDefaults> defaults, Log log, Clock& clock = Clock::sinceBoot());
    ~Telemetry();
    Telemetry(const Telemetry&) = delete;
    Telemetry& operator=(const Telemetry&) = delete;

    // The application's reporter: the gateway's "v1/events", the shared transport, the queue in
    // the data folder, the General tab's setting, the activity log.
    static Telemetry& shared();

    bool isConfigured() const { return m_isConfigured; }

    // Queues an event dated now; nothing when not configured.
    void record(const QString& name, const QMap<QString, QString>& strings, const QMap<QString, double>& numbers = {});
    // outcome: the error the transcription or the prompt ended with; null when it succeeded.
    void recordTranscription(const ModelChoice& choice, std::exception_ptr outcome, const QString& audioPath,
                             const QDateTime& started);
    void recordPrompt(const ModelChoice& choice, std::exception_ptr outcome, std::optional<double> seconds);

    // Queues the launch event and starts the send loop; once, and only when configured. Main thread.
    void start(const QList<Route>& routes);
    void add(const Event& event);
    // Sends what waits, oldest first, in batches; drops events older than seven days first.
    Outcome flush(const QDateTime& now);
    QList<Event> pending();
    // The lower-case UUID events are sent under, made and stored when there is none.
    QString installID();
    // Blocks until the queue's file holds what was queued before the call.
    void waitUntilSaved();

    // locale: the name the user's locale goes by ("fr_FR", "en", "de_CH.UTF-8"), which, unlike a
    // QLocale, tells a language alone from the language in its main region; system: the operating
    // system's name and version ("debian 12").
    static Event launchEvent(const AppVersion& version, const QList<Route>& routes, const QString& locale,
                             const QString& system, const QDateTime& at);
    // The same for this copy's version on the running system.
    static Event launchEvent(const QList<Route>& routes, const QString& locale, const QDateTime& at);
    // The name of the locale the user reads messages in: LC_ALL, else LC_MESSAGES, else LANG.
    static QString localeName();
    // The running system as events name it: "debian 12".
    static QString systemText();
    // A short name of an error that carries none of its content: "URLError.-1009", a file
    // error by its errno ("FileError.2"), a system error by its category and code ("Test.7").
    static QString describe(const std::exception_ptr& error);
    // {"events": [...], "install": id}, keys sorted; none when a number can't be written.
    static std::optional<QByteArray> body(const QString& install, const QList<Event>& events);
    // "launch, transcription ×2, update".
    static QString summary(const QList<Event>& events);

private:
    // Both with m_mutex held; the file is written on m_writer.
    void loadQueue();
    void saveQueue();
    // The oldest waiting events that fit a batch, marked as in flight; empty when none wait.
    QList<Event> takeBatch();
    // Removes what is left of the batch in flight from the front of the queue.
    void removeBatch();
    Outcome send(const QList<Event>& events);
    // The send loop: a flush after the first delay, then one at each interval, until stopped.
    void run();

    const QUrl m_endpoint;
    const bool m_isConfigured;
    const std::shared_ptr<HTTPTransport> m_transport;
    const QString m_queuePath;
    const IsEnabled m_isEnabled;
    const std::shared_ptr<UserDefaults> m_defaults;
    const Log m_log;
    Clock& m_clock;

    std::mutex m_flushing;  // held by the one flush that runs
    std::mutex m_mutex;     // guards what follows; never held while sending
    QList<Event> m_queue;
    bool m_hasLoadedQueue = false;
    bool m_hasStarted = false;
    // How many events of the batch being sent still stand at the front of the queue (an add
    // that overflows the queue drops them from there).
    qsizetype m_inFlight = 0;

    SerialQueue m_writer{QStringLiteral("Parleyminder.Telemetry")};
    BackgroundWork m_loop{QStringLiteral("usage events")};  // last: stopped and joined before the rest goes
};

} // namespace pm
