/*
 * Queues usage events in memory and in a file, and posts them to the endpoint in batches. An event
 * passes from record through add into the queue; the loop begun by start calls flush, which takes
 * batches from the front and removes them once they are settled. m_mutex guards the queue and the
 * in-flight count and is released while a batch is sent, so events can be added meanwhile. Where
 * both locks are needed, m_flushing comes before m_mutex.
 */
#include "Models/Telemetry.h"

#include "Activity/ActivityLog.h"
#include "Core/AppInfo.h"
#include "Core/ParleyminderAddresses.h"
#include "Core/SettingsKeys.h"
#include "Foundation/Cancellation.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/URLPath.h"
#include "Foundation/UUIDText.h"
#include "Network/CurlTransport.h"
#include "Platform/FileError.h"
#include "Platform/Paths.h"
#include "Platform/TextFiles.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace pm {

Telemetry::Telemetry(QUrl endpoint, bool isConfigured, std::shared_ptr<HTTPTransport> transport, QString queuePath,
                     IsEnabled isEnabled, std::shared_ptr<UserDefaults> defaults, Log log, Clock& clock)
    : m_endpoint(std::move(endpoint))
    , m_isConfigured(isConfigured)
    , m_transport(std::move(transport))
    , m_queuePath(std::move(queuePath))
    , m_isEnabled(std::move(isEnabled))
    , m_defaults(std::move(defaults))
    , m_log(std::move(log))
    , m_clock(clock)
{
}

Telemetry::~Telemetry() = default;

Telemetry& Telemetry::shared()
{
    // Made first, so that the log outlives the send loop, which may still write to it while
    // the reporter goes at exit.
    static const ActivityLogFunction activity = [] {
        ActivityLog::shared();
        return ActivityLog::function(ActivityEntry::Category::app);
    }();
    // The setting's lambda below uses this static directly. It is made before the reporter, so it
    // is also destroyed after it.
    static const std::shared_ptr<UserDefaults> standard = UserDefaults::suite(QLatin1String(UserDefaults::kStandardSuite));
    // The second argument turns reporting off for a local build only while its address equals
    // ParleyminderAddresses::server(); a local build pointed at another address does report.
    static Telemetry telemetry(
        URLPath::appending(ParleyminderAddresses::address(), QStringLiteral("v1/events")),
        !(AppInfo::isLocalBuild() && ParleyminderAddresses::address() == ParleyminderAddresses::server()),
        CurlTransport::sharedTransport(), Paths::applicationSupport() + QStringLiteral("/usage-events.json"),
        // The General tab's setting; absent means on.
        [] { return standard->boolValue(QLatin1String(SettingsKeys::shareUsage)).value_or(true); }, standard,
        [](const QString& message, const std::optional<QString>& details) {
            activity(ActivityEntry::Level::info, message, details);
        });
    return telemetry;
}

void Telemetry::record(const QString& name, const QMap<QString, QString>& strings, const QMap<QString, double>& numbers)
{
    if (m_isConfigured)
        add({name, m_clock.now(), strings, numbers});
}

void Telemetry::start(const QList<Route>& routes)
{
    if (!m_isConfigured)
        return;
    {
        const std::lock_guard lock(m_mutex);
        // Test and set happen under the lock, so of two calls only one goes on to queue a launch
        // event and start the loop.
        if (std::exchange(m_hasStarted, true))
            return;
        loadQueue();
    }
    // Outside the lock, because add takes m_mutex itself and a std::mutex can't be locked twice by
    // one thread. It comes before the loop starts, so the first flush finds the launch event
    // waiting.
    add(launchEvent(routes, localeName(), m_clock.now()));
    m_loop.start([this](const std::stop_token&) { run(); });
}

void Telemetry::run()
{
    try {
        m_clock.sleep(kFirstDelay);
        for (;;) {
            flush(m_clock.now());
            // send turns a std::exception from the transport into a kept batch, so a cancel during
            // a request may not surface there. This check ends the loop before it sleeps again.
            Cancellation::check();
            m_clock.sleep(kInterval);
        }
    } catch (const CancellationError&) {
        // The reporter is going.
    }
}

void Telemetry::add(const Event& event)
{
    // Asked before the lock is taken, so the callback doesn't run under m_mutex.
    if (!m_isEnabled())
        return;
    const std::lock_guard lock(m_mutex);
    loadQueue();
    m_queue.append(event);
    // The oldest events make room for the new one. With 500 queued and 50 of them being sent,
    // three adds drop three of those 50 and lower the count to 47, so removeBatch later takes just
    // the 47 that remain and not three events that were never sent.
    for (; m_queue.size() > kCapacity; m_queue.removeFirst()) {
        if (m_inFlight > 0)
            --m_inFlight;
    }
    saveQueue();
}

QList<Telemetry::Event> Telemetry::pending()
{
    const std::lock_guard lock(m_mutex);
    loadQueue();
    return m_queue;
}

QString Telemetry::installID()
{
    // Held across both the look and the store, so two threads can't each make an id. A stored text
    // that doesn't parse as a UUID is replaced.
    const std::lock_guard lock(m_mutex);
    if (const std::optional<QString> stored = m_defaults->string(QLatin1String(SettingsKeys::usageInstallID));
        stored && UUIDText::parse(*stored))
        return *stored;
    const QString made = UUIDText::text(QUuid::createUuid()).toLower();
    m_defaults->setString(QLatin1String(SettingsKeys::usageInstallID), made);
    return made;
}

void Telemetry::loadQueue()
{
    // The flag is set before the file is opened, so a missing or unreadable file isn't tried
    // again, and a later call can't overwrite events queued since.
    if (std::exchange(m_hasLoadedQueue, true))
        return;
    QFile file(m_queuePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return;
    const QJsonArray array = document.array();
    // One member that isn't an object discards the whole file's content, while an object that
    // doesn't read as an event is skipped alone further down.
    if (!std::all_of(array.begin(), array.end(), [](const QJsonValue& value) { return value.isObject(); }))
        return;
    m_queue.clear();
    for (const QJsonValue& value : array) {
        if (std::optional<Event> event = Event::fromJSON(value.toObject()))
            m_queue.append(*event);
    }
}

void Telemetry::saveQueue()
{
    // An empty queue is stored as no file at all, which loadQueue reads as empty.
    if (m_queue.isEmpty()) {
        m_writer.async([path = m_queuePath] { QFile::remove(path); });
        return;
    }
    // The JSON is built while the caller holds m_mutex. The block given to the writer captures
    // only the path and the finished bytes, so it doesn't touch the queue from its own thread.
    QJsonArray array;
    for (const Event& event : std::as_const(m_queue))
        array.append(event.json());
    // An event is recorded on the main thread, which never waits for the disk.
    m_writer.async([path = m_queuePath, bytes = JSONWriter::write(array)] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            TextFiles::writeBytesAtomically(path, bytes);
        } catch (const FileError&) {
            // The queue lives on in memory; the next save tries again.
        }
    });
}

void Telemetry::waitUntilSaved()
{
    // The writer works in order, so by the time this empty block has run, the saves queued before
    // it are done.
    m_writer.sync([] {});
}

Telemetry::Outcome Telemetry::flush(const QDateTime& now)
{
    const std::lock_guard flushing(m_flushing);
    const bool enabled = m_isEnabled();
    {
        const std::lock_guard lock(m_mutex);
        loadQueue();
        // Turning sharing off discards what waited, and the stored id with it, so events sent
        // after it is turned on again go out under a new one.
        if (!enabled) {
            m_queue.clear();
            saveQueue();
            m_defaults->remove(QLatin1String(SettingsKeys::usageInstallID));
            return Outcome::nothing();
        }
        // The limit is 604,800 seconds, compared in milliseconds. An event exactly that old stays,
        // as does one dated after now, whose age is negative.
        m_queue.removeIf([&](const Event& event) { return event.at.msecsTo(now) > kMaximumAgeSeconds * 1000; });
    }
    qsizetype total = 0;
    Outcome last = Outcome::nothing();
    // 120 waiting events go out as 50, 50 and 20. Events added during a send join the end of the
    // queue and are taken by a later round of the same flush.
    for (QList<Event> batch = takeBatch(); !batch.isEmpty(); batch = takeBatch()) {
        last = send(batch);
        if (last.kind == Outcome::Kind::sent)
            total += last.count;
        else if (last.kind == Outcome::Kind::refused)
            m_log(QStringLiteral("Parleyminder didn't take %1 usage events (%2); they're dropped")
                      .arg(QString::number(last.count), QString::number(last.status)),
                  std::nullopt);
        // Taken only after send, which locks m_mutex itself through installID. It is released at
        // the end of each round, before takeBatch locks again.
        const std::lock_guard lock(m_mutex);
        if (last.kind == Outcome::Kind::sent || last.kind == Outcome::Kind::refused) {
            removeBatch();
            continue;
        }
        // A kept batch stays at the front for the next flush, and the flush stops there. Clearing
        // the count tells add that nothing is being sent. The caller gets the kept outcome even if
        // earlier batches went through.
        m_inFlight = 0;
        saveQueue();
        return last;
    }
    const std::lock_guard lock(m_mutex);
    saveQueue();
    // 50 sent and then 20 refused gives sent with 50. If nothing was sent, this is the last
    // batch's refusal, or nothing when the queue was empty.
    return total > 0 ? Outcome::sent(total) : last;
}

QList<Telemetry::Event> Telemetry::takeBatch()
{
    const std::lock_guard lock(m_mutex);
    // The events stay in the queue while they are sent; only their number is marked, and send
    // works on a copy.
    m_inFlight = std::min(kBatchSize, m_queue.size());
    return m_queue.first(m_inFlight);
}

void Telemetry::removeBatch()
{
    m_queue.remove(0, std::exchange(m_inFlight, 0));
}

Telemetry::Outcome Telemetry::send(const QList<Event>& events)
{
    const std::optional<QByteArray> made = body(installID(), events);
    // Events that can't be written as JSON would fail again on each try, so they count as refused
    // and leave the queue, with status 0 because no request was made.
    if (!made)
        return Outcome::refused(events.size(), 0);
    HTTPRequest request;
    request.method = QStringLiteral("POST");
    request.url = m_endpoint;
    request.headers = {{QStringLiteral("Content-Type"), QStringLiteral("application/json")},
                       {QStringLiteral("Accept"), QStringLiteral("application/json")}};
    request.body = HTTPRequest::Body::fromData(*made);
    request.timeout = 30;
    HTTPResponse response;
    try {
        response = m_transport->send(request);
    } catch (const std::exception&) {
        return Outcome::kept(events.size());
    }
    if (response.isSuccess()) {
        const qsizetype count = events.size();
        m_log(QStringLiteral("Shared %1 anonymous usage event%2 with Parleyminder")
                  .arg(QString::number(count), count == 1 ? QString() : QStringLiteral("s")),
              summary(events) + QStringLiteral(" · Settings → General"));
        return Outcome::sent(count);
    }
    // The same body would most likely be refused again and hold up the events behind it, so a 400
    // or 404 drops the batch. A 429 asks for patience, and it is kept, like a 503, for a later
    // flush.
    if (response.status >= 400 && response.status <= 499 && response.status != 429)
        return Outcome::refused(events.size(), response.status);
    return Outcome::kept(events.size());
}

} // namespace pm
