/*
 * Drives a reporter through a transport with prepared answers and checks what it sends, keeps,
 * drops, saves and logs. Each step adds events, sets the answers, flushes, then compares the
 * outcome with the pending list, the queue file or the recorded requests. The steps share the
 * reporter, the transport and the fixture's defaults and file, so each counts on the queue its
 * predecessor left empty. File checks come after waitUntilSaved().
 */
#include "SelfTests/Usage/TelemetryQueueChecks.h"

#include "Core/SettingsKeys.h"
#include "Foundation/URLError.h"
#include "Foundation/UUIDText.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Usage/CannedTransport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace pm {

namespace {

using Event = Telemetry::Event;
using Outcome = Telemetry::Outcome;

// In seconds, as addSecs() takes them: 8 * 24 * 3600 = 691,200, a day past the week that
// checkBatches() tests.
constexpr qint64 kEightDays = 8 * 24 * 3600;

// Dated now, so the age limit doesn't touch it; checkBatches() moves the date back by hand where
// it wants an old event.
Event event(const QString& name, const QMap<QString, QString>& strings = {}, const QMap<QString, double>& numbers = {})
{
    return {name, QDateTime::currentDateTimeUtc(), strings, numbers};
}

Outcome flush(Telemetry& reporter)
{
    return reporter.flush(QDateTime::currentDateTimeUtc());
}

// Numbers the events from 0 in "seconds", which lets checkCapacity() tell from the first one left
// how many were dropped.
void addPrompts(Telemetry& reporter, int count)
{
    for (int index = 0; index < count; ++index)
        reporter.add(event(QStringLiteral("prompt"), {}, {{QStringLiteral("seconds"), index}}));
}

// A request's body as a JSON object; none when there is none, it is a file or not an object.
std::optional<QJsonObject> bodyObject(const std::optional<HTTPRequest>& request)
{
    // The body's presence and kind are tested before its data is read, since a request may have no
    // body or one of another kind.
    if (!request || !request->body || request->body->kind != HTTPRequest::Body::Kind::data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(request->body->data);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// Gives -1 when the body can't be read or has no events array, so that this can't be mistaken for
// an empty array, which gives 0.
qsizetype eventCount(const HTTPRequest& request)
{
    const std::optional<QJsonObject> body = bodyObject(request);
    if (!body || !body->value(QStringLiteral("events")).isArray())
        return -1;
    return body->value(QStringLiteral("events")).toArray().size();
}

} // namespace

// The order matters. checkSending() expects an empty queue and yields the install id that
// checkTurningOff() later compares with a new one; checkTurningOff() ends with the switch on,
// which checkLaunch() needs for its own reporters to queue anything.
void TelemetryQueueChecks::checkQueue()
{
    SelfTest::SuiteRun::title(QStringLiteral("The queue"));
    const auto transport = std::make_shared<CannedTransport>();
    const std::unique_ptr<Telemetry> reporter = make(transport, true);
    Telemetry& r = *reporter;

    const QString id = checkSending(transport, r);
    checkFailedSends(transport, r);
    checkBatches(transport, r);
    checkCapacity(transport, r);
    checkTurningOff(r, id);
    checkLaunch(transport);
}

QString TelemetryQueueChecks::checkSending(const std::shared_ptr<CannedTransport>& transport, Telemetry& r)
{
    check(r.pending().isEmpty(), QStringLiteral("nothing waits at first"));
    r.add(event(QStringLiteral("launch"), {{QStringLiteral("version"), QStringLiteral("0.3.7")}}));
    r.add(event(QStringLiteral("transcription"),
                {{QStringLiteral("route"), QStringLiteral("gemini")}, {QStringLiteral("outcome"), QStringLiteral("ok")}},
                {{QStringLiteral("minutes"), 12}}));
    check(r.pending().size() == 2, QStringLiteral("two events wait"));
    // The pending list is checked straight after add(), but the file only after this wait, so that
    // a save still under way can't decide the result.
    r.waitUntilSaved();
    check(QFileInfo::exists(queuePath()), QStringLiteral("and are saved to the file"));
    transport->answer(CannedTransport::kAccepted);
    Outcome outcome = flush(r);
    // The outcome carries the number of events, so this also fails if only one of the two went
    // out.
    check(outcome == Outcome::sent(2), QStringLiteral("sent in one batch"), written(outcome));
    check(r.pending().isEmpty(), QStringLiteral("nothing waits after"));
    r.waitUntilSaved();
    check(!QFileInfo::exists(queuePath()), QStringLiteral("the file is gone"));

    const QList<HTTPRequest> sent = transport->sent();
    // An optional because last() must not be called on an empty list; with nothing sent, the
    // checks below fail instead of crashing.
    const std::optional<HTTPRequest> last = sent.isEmpty() ? std::nullopt : std::optional(sent.last());
    check(last && last->method == QLatin1String("POST") && last->url == endpoint(), QStringLiteral("POST to the endpoint"),
          last ? last->method + QLatin1Char(' ') + last->url.toString() : QStringLiteral("none"));
    check(last && last->headers.value(QStringLiteral("Content-Type")) == QLatin1String("application/json"),
          QStringLiteral("as JSON"));
    const QString id = r.installID();
    // Parsing shows that it is a UUID, and the comparison with its lowercase form covers the
    // letter case.
    check(UUIDText::parse(id) && id == id.toLower(), QStringLiteral("the install id is a lowercase UUID"), id);
    check(r.installID() == id, QStringLiteral("and stays the same"));
    // The stored value is compared with the returned one, so an id made anew for each call would
    // not pass.
    check(defaults().string(QLatin1String(SettingsKeys::usageInstallID)) == id, QStringLiteral("kept in the defaults"));
    if (const std::optional<QJsonObject> body = bodyObject(last)) {
        check(body->value(QStringLiteral("install")) == id, QStringLiteral("the body carries it"));
        QStringList sentNames;
        for (const QJsonValue& each : body->value(QStringLiteral("events")).toArray())
            sentNames.append(each.toObject().value(QStringLiteral("name")).toString());
        // Comparing whole lists covers count, names and order at once.
        check(sentNames == QStringList{QStringLiteral("launch"), QStringLiteral("transcription")},
              QStringLiteral("and the events, oldest first"));
    } else {
        check(false, QStringLiteral("the body is JSON"));
    }
    const std::optional<Logged> logged = lastLog();
    check(logged && logged->message == QLatin1String("Shared 2 anonymous usage events with Parleyminder"),
          QStringLiteral("noted in the log"), logged ? logged->message : QStringLiteral("nothing"));
    // The escapes are a middle dot and a right arrow; the names before the dot are those of the
    // batch just sent.
    check(logged && logged->details == QStringLiteral("launch, transcription \u00B7 Settings \u2192 General"),
          QStringLiteral("with what, and where to turn it off"),
          logged && logged->details ? *logged->details : QStringLiteral("nil"));
    return id;
}

// One event goes through four answers in turn. The 500, the lost connection and the 429 must leave
// it waiting, so the same event serves the next flush; the 400 must drop it, which also empties
// the queue for checkBatches().
void TelemetryQueueChecks::checkFailedSends(const std::shared_ptr<CannedTransport>& transport, Telemetry& r)
{
    transport->answer(500);
    r.add(event(QStringLiteral("prompt")));
    Outcome outcome = flush(r);
    check(outcome == Outcome::kept(1), QStringLiteral("a 500 keeps the batch"), written(outcome));
    check(r.pending().size() == 1, QStringLiteral("it still waits"));
    // The second reporter reads the file, so the event has to be written before that reporter is
    // made. It lives in a block of its own and is gone before the first one flushes again.
    r.waitUntilSaved();
    {
        const std::unique_ptr<Telemetry> second = make(transport, true);
        const QList<Event> found = second->pending();
        check(found.size() == 1 && found.first().name == QLatin1String("prompt"),
              QStringLiteral("a new instance reads it from the file"), names(found));
    }
    transport->fail(std::make_exception_ptr(URLError(URLError::notConnectedToInternet)));
    outcome = flush(r);
    check(outcome == Outcome::kept(1), QStringLiteral("offline keeps it too"), written(outcome));
    transport->answer(429);
    outcome = flush(r);
    check(outcome == Outcome::kept(1), QStringLiteral("a 429 keeps it"), written(outcome));
    transport->answer(400);
    outcome = flush(r);
    // Holds the number of events dropped and the status that caused it.
    check(outcome == Outcome::refused(1, 400), QStringLiteral("a 400 drops the batch"), written(outcome));
    check(r.pending().isEmpty(), QStringLiteral("nothing waits after"));
    const std::optional<Logged> logged = lastLog();
    check(logged && logged->message.contains(QLatin1String("didn't take 1 usage events (400)")),
          QStringLiteral("and says so in the log"), logged ? logged->message : QStringLiteral("nothing"));
}

void TelemetryQueueChecks::checkBatches(const std::shared_ptr<CannedTransport>& transport, Telemetry& r)
{
    Event old = event(QStringLiteral("launch"));
    // Both events are queued, but the expected outcome counts one: the old one is to be left out
    // before the batch is made up.
    old.at = old.at.addSecs(-kEightDays);
    r.add(old);
    r.add(event(QStringLiteral("launch")));
    transport->answer(CannedTransport::kAccepted);
    Outcome outcome = flush(r);
    check(outcome == Outcome::sent(1), QStringLiteral("an event older than a week is dropped first"), written(outcome));
    const std::optional<Logged> logged = lastLog();
    check(logged && logged->message == QLatin1String("Shared 1 anonymous usage event with Parleyminder"),
          QStringLiteral("one event is noted in the singular"), logged ? logged->message : QStringLiteral("nothing"));

    addPrompts(r, 60);
    // The transport's list also holds the earlier steps' requests; the count taken here lets mid()
    // pick out those of the next flush.
    const qsizetype before = transport->sent().size();
    transport->answer(CannedTransport::kAccepted);
    transport->answer(CannedTransport::kAccepted);
    outcome = flush(r);
    check(outcome == Outcome::sent(60), QStringLiteral("sixty events go"), written(outcome));
    const QList<HTTPRequest> batches = transport->sent().mid(before);
    check(batches.size() == 2, QStringLiteral("in two batches"));
    // The size is tested before at(), so a missing batch shows as -1 in the detail instead of
    // reading past the list.
    const qsizetype first = batches.size() > 0 ? eventCount(batches.at(0)) : -1;
    const qsizetype second = batches.size() > 1 ? eventCount(batches.at(1)) : -1;
    check(first == 50 && second == 10, QStringLiteral("of fifty and ten"),
          QString::number(first) + QStringLiteral(", ") + QString::number(second));

    // The accepted answer after the 500 shows whether the round stops. Had it gone on, the second
    // batch of ten would have left and 50 events would wait, not 60. The outcome counts just the
    // failed batch, hence kept(50) beside 60 pending.
    transport->answer(500);
    transport->answer(CannedTransport::kAccepted);
    addPrompts(r, 60);
    outcome = flush(r);
    check(outcome == Outcome::kept(50), QStringLiteral("a batch that fails stops the round"), written(outcome));
    check(r.pending().size() == 60, QStringLiteral("with everything still waiting"));
    // Two answers for the two batches still waiting, fifty and ten, so that the capacity check
    // starts from an empty queue.
    transport->answer(CannedTransport::kAccepted);
    transport->answer(CannedTransport::kAccepted);
    flush(r);
}

void TelemetryQueueChecks::checkCapacity(const std::shared_ptr<CannedTransport>& transport, Telemetry& r)
{
    // The events are numbered 0 to 504. If the first one left is number 5, then 0 to 4 were
    // dropped and 505 - 5 = 500 remain. The default of -1 keeps a missing number from passing for
    // a real one.
    addPrompts(r, 505);
    const QList<Event> kept = r.pending();
    check(kept.size() == Telemetry::kCapacity, QStringLiteral("at most %1 wait").arg(Telemetry::kCapacity));
    check(!kept.isEmpty() && kept.first().numbers.value(QStringLiteral("seconds"), -1) == 5,
          QStringLiteral("the oldest went first"));
    // One answer for each batch: 500 events at fifty a batch make ten.
    for (int answer = 0; answer < 10; ++answer)
        transport->answer(CannedTransport::kAccepted);
    flush(r);
}

// Covers both orders: an event added while the switch is off, and one queued while it is on that
// is still waiting when it goes off.
void TelemetryQueueChecks::checkTurningOff(Telemetry& r, const QString& id)
{
    setEnabled(false);
    r.add(event(QStringLiteral("launch")));
    check(r.pending().isEmpty(), QStringLiteral("off, nothing is queued"));
    setEnabled(true);
    r.add(event(QStringLiteral("launch")));
    setEnabled(false);
    const Outcome outcome = flush(r);
    check(outcome == Outcome::nothing(), QStringLiteral("turned off, a flush sends nothing"), written(outcome));
    check(r.pending().isEmpty(), QStringLiteral("and forgets what waited"));
    r.waitUntilSaved();
    check(!QFileInfo::exists(queuePath()), QStringLiteral("the file too"));
    // Looked up before installID() is called again below, as that call is expected to give a new
    // id.
    check(!defaults().contains(QLatin1String(SettingsKeys::usageInstallID)), QStringLiteral("and the id"));
    setEnabled(true);
    check(r.installID() != id, QStringLiteral("turned on again, a new id"));
}

void TelemetryQueueChecks::checkLaunch(const std::shared_ptr<CannedTransport>& transport)
{
    {
        // The flag is the one difference from the reporters above. Both ways in, record() and
        // start(), are tried before the queue is checked.
        const std::unique_ptr<Telemetry> local = make(transport, false);
        local->record(QStringLiteral("launch"), {});
        local->start({Route::gemini});
        check(local->pending().isEmpty(), QStringLiteral("a local build queues nothing"));
    }
    const std::unique_ptr<Telemetry> started = make(transport, true);
    started->start({Route::gemini, Route::claudeCode});
    // The second call names other routes on purpose: a second event would show in the count, and a
    // replaced one in the routes checked below.
    started->start({Route::gemini});
    const QList<Event> launches = started->pending();
    check(launches.size() == 1 && launches.first().name == QLatin1String("launch"),
          QStringLiteral("starting queues the launch event, once"), names(launches));
    // Tells no event (none) from an event without routes ("nil"), and keeps first() from being
    // called on an empty list.
    const std::optional<QString> routes = launches.isEmpty() ? std::nullopt
                                                              : std::optional(launches.first().strings.value(QStringLiteral("routes"), QStringLiteral("nil")));
    check(routes == QStringLiteral("gemini,claudeCode"), QStringLiteral("with the routes"), routes.value_or(QStringLiteral("nil")));
    flush(*started);
}

} // namespace pm
