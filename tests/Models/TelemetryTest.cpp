#include "Models/Telemetry.h"

#include "Core/ParleyminderAddresses.h"
#include "Core/SettingsKeys.h"
#include "Foundation/Cancellation.h"
#include "Foundation/URLError.h"
#include "Foundation/URLPath.h"
#include "Models/AnthropicError.h"
#include "Models/OpenRouterError.h"
#include "Models/ParleyminderGateway.h"
#include "Network/MockTransport.h"
#include "Platform/Paths.h"
#include "Platform/Secrets/KeychainPassword.h"
#include "Platform/UserDefaults.h"

#include "Models/LoopbackGateway.h"
#include "Recording/AudioFixtures.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <condition_variable>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace pm;
using Event = Telemetry::Event;
using Outcome = Telemetry::Outcome;

namespace pm {

inline void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << "{kind " << int(outcome.kind) << ", " << outcome.count << ", " << outcome.status << "}";
}

} // namespace pm

namespace {

const QDateTime kNow = QDateTime::fromString("2026-09-21T10:00:00.000Z", Qt::ISODateWithMs);
const QString kInstallIDKey = QString::fromLatin1(SettingsKeys::usageInstallID);

void ignoreLog(const QString&, const std::optional<QString>&) {}

// A clock whose sleeps wait until the test lets each go (or the loop is stopped).
class GatedClock : public Clock {
public:
    QDateTime now() const override { return kNow; }

    void sleep(double seconds) override
    {
        const std::stop_token token = Cancellation::current();
        std::unique_lock lock(m_mutex);
        m_sleeps.append(seconds);
        const qsizetype ticket = m_sleeps.size();
        m_changed.notify_all();
        m_changed.wait(lock, token, [&] { return m_released >= ticket; });
        Cancellation::check(token);
    }

    void release()
    {
        const std::lock_guard lock(m_mutex);
        ++m_released;
        m_changed.notify_all();
    }

    QList<double> sleeps()
    {
        const std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

    // The sleeps asked for once there are this many; what there is after ten seconds otherwise.
    QList<double> sleepsOnceThere(qsizetype count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_sleeps.size() >= count; });
        return m_sleeps;
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    QList<double> m_sleeps;
    qsizetype m_released = 0;
};

// A reporter on a queue file of the test's own, sharing on, its log lines kept.
struct Reporter {
    explicit Reporter(std::shared_ptr<HTTPTransport> transport, bool isConfigured = true,
                      QUrl endpoint = QUrl("https://gateway.test/v1/events"))
        : defaults(UserDefaults::suite("telemetry-test"))
        , telemetry(std::move(endpoint), isConfigured, std::move(transport), queuePath(), [this] { return enabled.load(); },
                    defaults,
                    [this](const QString& message, const std::optional<QString>& details) {
                        const std::lock_guard lock(mutex);
                        lines.append(details ? message + " | " + *details : message);
                    },
                    clock)
    {
    }

    static QString queuePath() { return Paths::applicationSupport() + "/usage-events.json"; }

    QStringList logged()
    {
        const std::lock_guard lock(mutex);
        return lines;
    }

    std::atomic<bool> enabled{true};
    std::shared_ptr<UserDefaults> defaults;
    std::mutex mutex;
    QStringList lines;
    ManualClock clock{kNow};
    Telemetry telemetry;
};

std::shared_ptr<MockTransport> answering(std::function<int(int index)> status)
{
    return std::make_shared<MockTransport>(
        [status](const HTTPRequest&, int index) { return MockTransport::response(status(index)); });
}

Event event(const QString& name, const QDateTime& at = kNow)
{
    return {name, at, {}, {}};
}

QList<Event> events(int count, const QString& prefix = "e")
{
    QList<Event> made;
    for (int i = 0; i < count; ++i)
        made.append(event(prefix + QString::number(i), kNow.addSecs(i - count)));
    return made;
}

// Leaves the queue file as an earlier run would: the events' flat forms, written by hand.
void leaveQueue(const QList<Event>& events)
{
    QByteArray text = "[";
    for (const Event& e : events)
        text += QStringLiteral(R"({"at":"%1","name":"%2"},)")
                    .arg(e.at.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ"), e.name)
                    .toUtf8();
    text.back() = ']';
    QDir().mkpath(Paths::applicationSupport());
    QFile file(Reporter::queuePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        ADD_FAILURE() << "the queue file couldn't be written";
}

QStringList names(const QList<Event>& events)
{
    QStringList names;
    for (const Event& event : events)
        names.append(event.name);
    return names;
}

QStringList sentNames(const QByteArray& body)
{
    QStringList names;
    for (const QJsonValue& value : QJsonDocument::fromJson(body).object().value("events").toArray())
        names.append(value.toObject().value("name").toString());
    return names;
}

QString installOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object().value("install").toString();
}

QStringList range(const QString& prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i < to; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

} // namespace

TEST(Telemetry, SixtyEventsReachTheGatewayAsBatchesOfFiftyAndTenOldestFirst)
{
    test::LoopbackGateway gateway([](const LoopbackServer::Request&) { return LoopbackServer::reply(202, "{}"); });
    leaveQueue(events(60));
    Reporter reporter(gateway.transport(), true,
                      URLPath::appending(ParleyminderAddresses::address(), QStringLiteral("v1/events")));

    EXPECT_EQ(reporter.telemetry.flush(kNow), Outcome::sent(60));

    const QList<LoopbackServer::Request> received = gateway.server().requests();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(sentNames(received[0].body), range("e", 0, 50));
    EXPECT_EQ(sentNames(received[1].body), range("e", 50, 60));
    const QString install = installOf(received[0].body);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(install).hasMatch())
        << install.toStdString();
    QByteArray second = R"({"events":[)";
    for (int i = 50; i < 60; ++i)
        second += QStringLiteral(R"({"at":"2026-09-21T09:59:%1.000Z","name":"e%2"},)").arg(i, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
    second.chop(1);
    second += R"(],"install":")" + install.toUtf8() + R"("})";
    EXPECT_EQ(received[1].body, second);
    for (const LoopbackServer::Request& request : received) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/v1/events");
        EXPECT_FALSE(request.headers.contains("authorization"));
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        EXPECT_EQ(request.headers.value("accept"), "application/json");
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{12}$").match(QString(request.headers.value("x-parleyminder-request"))).hasMatch());
    }
    reporter.telemetry.waitUntilSaved();
    EXPECT_FALSE(QFile::exists(Reporter::queuePath()));
    EXPECT_TRUE(reporter.telemetry.pending().isEmpty());
}

TEST(Telemetry, UndeliveredBatchesStayQueuedAndRefusedOnesAreDropped)
{
    struct Case {
        const char* what;
        std::function<HTTPResponse(int index)> answer;
        Outcome outcome;
        QStringList left;
        QStringList lines;
    };
    const auto status = [](int first, int then) {
        return [first, then](int index) { return MockTransport::response(index == 0 ? first : then); };
    };
    const QString shared50 =
        "Shared 50 anonymous usage events with Parleyminder | " + range("e", 0, 50).join(", ") + " · Settings → General";
    const Case cases[] = {
        {"500", status(500, 200), Outcome::kept(50), range("e", 0, 60), {}},
        {"429", status(429, 200), Outcome::kept(50), range("e", 0, 60), {}},
        {"503", status(503, 200), Outcome::kept(50), range("e", 0, 60), {}},
        {"offline", [](int) -> HTTPResponse { throw URLError(URLError::notConnectedToInternet); }, Outcome::kept(50),
         range("e", 0, 60), {}},
        {"then 500", status(200, 500), Outcome::kept(10), range("e", 50, 60), {shared50}},
        {"400", status(400, 200), Outcome::sent(10), {},
         {"Parleyminder didn't take 50 usage events (400); they're dropped",
          "Shared 10 anonymous usage events with Parleyminder | e50, e51, e52, e53, e54, e55, e56, e57, e58, e59 · "
          "Settings → General"}},
        {"404 twice", status(404, 404), Outcome::refused(10, 404), {},
         {"Parleyminder didn't take 50 usage events (404); they're dropped",
          "Parleyminder didn't take 10 usage events (404); they're dropped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaveQueue(events(60));
        Reporter reporter(std::make_shared<MockTransport>([&](const HTTPRequest&, int index) { return c.answer(index); }));
        EXPECT_EQ(reporter.telemetry.flush(kNow), c.outcome);
        EXPECT_EQ(names(reporter.telemetry.pending()), c.left);
        reporter.telemetry.waitUntilSaved();
        EXPECT_EQ(names(Reporter(answering([](int) { return 500; })).telemetry.pending()), c.left) << "as saved";
        EXPECT_EQ(reporter.logged(), c.lines);
    }
}

TEST(Telemetry, EventsOlderThanSevenDaysAreDroppedBeforeSending)
{
    const auto transport = answering([](int) { return 200; });
    Reporter reporter(transport);
    const qint64 week = 7 * 24 * 3600;
    reporter.telemetry.add(event("older by a second", kNow.addSecs(-week - 1)));
    reporter.telemetry.add(event("older by a millisecond", kNow.addMSecs(-week * 1000 - 1)));
    reporter.telemetry.add(event("a week old", kNow.addSecs(-week)));
    reporter.telemetry.add(event("new", kNow));
    EXPECT_EQ(reporter.telemetry.flush(kNow), Outcome::sent(2));
    ASSERT_EQ(transport->count(), 1);
    EXPECT_EQ(sentNames(transport->requests()[0].body->data), (QStringList{"a week old", "new"}));
}

TEST(Telemetry, TheQueueHoldsTheNewestFiveHundred)
{
    leaveQueue(events(500));
    Reporter reporter(answering([](int) { return 500; }));
    reporter.telemetry.add(event("e500"));
    EXPECT_EQ(names(reporter.telemetry.pending()), range("e", 1, 501));
    reporter.telemetry.waitUntilSaved();
    EXPECT_EQ(names(Reporter(answering([](int) { return 500; })).telemetry.pending()), range("e", 1, 501))
        << "a new reporter finds what an earlier one left";
}

TEST(Telemetry, AnEventThatOverflowsTheQueueWhileABatchIsOutLosesNoUnsentEvent)
{
    Reporter* current = nullptr;
    const auto transport = std::make_shared<MockTransport>([&](const HTTPRequest&, int index) {
        if (index == 0)
            current->telemetry.add(event("late"));  // the queue is full: the oldest, in the batch, goes
        return MockTransport::response(index == 0 ? 200 : 500);
    });
    leaveQueue(events(500));
    Reporter reporter(transport);
    current = &reporter;
    EXPECT_EQ(reporter.telemetry.flush(kNow), Outcome::kept(50));
    EXPECT_EQ(names(reporter.telemetry.pending()), range("e", 50, 500) + QStringList{"late"});
}

TEST(Telemetry, WithSharingOffNothingIsQueuedAndAFlushForgetsEverything)
{
    const auto transport = answering([](int index) { return index == 0 ? 500 : 200; });
    Reporter reporter(transport);
    reporter.telemetry.add(event("first"));
    EXPECT_EQ(reporter.telemetry.flush(kNow), Outcome::kept(1));
    const QString firstID = installOf(transport->requests()[0].body->data);
    EXPECT_EQ(reporter.defaults->string(kInstallIDKey), firstID);

    reporter.enabled = false;
    reporter.telemetry.add(event("while off"));
    EXPECT_EQ(names(reporter.telemetry.pending()), QStringList{"first"});
    EXPECT_EQ(reporter.telemetry.flush(kNow), Outcome::nothing());
    EXPECT_TRUE(reporter.telemetry.pending().isEmpty());
    reporter.telemetry.waitUntilSaved();
    EXPECT_FALSE(QFile::exists(Reporter::queuePath()));
    EXPECT_FALSE(reporter.defaults->contains(kInstallIDKey));

    reporter.enabled = true;
    reporter.telemetry.add(event("again"));
    EXPECT_EQ(reporter.telemetry.flush(kNow), Outcome::sent(1));
    const QString secondID = installOf(transport->requests().last().body->data);
    EXPECT_NE(secondID, firstID);
    EXPECT_EQ(reporter.telemetry.installID(), secondID) << "kept from send to send";
}

TEST(Telemetry, TheInstallIDIsAStoredUUIDElseANewLowerCaseOne)
{
    const QRegularExpression lowerUUID("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    Reporter reporter(answering([](int) { return 200; }));
    const QString stored = "8F0C3E1A-2B4D-4C6E-9A8B-7C6D5E4F3A2B";
    reporter.defaults->setString(kInstallIDKey, stored);
    EXPECT_EQ(reporter.telemetry.installID(), stored) << "returned as stored";
    for (const QString& damaged : {QString("not a uuid"), QString("{8f0c3e1a-2b4d-4c6e-9a8b-7c6d5e4f3a2b}"), QString()}) {
        reporter.defaults->setString(kInstallIDKey, damaged);
        const QString made = reporter.telemetry.installID();
        EXPECT_TRUE(lowerUUID.match(made).hasMatch()) << made.toStdString();
        EXPECT_EQ(reporter.defaults->string(kInstallIDKey), made);
        EXPECT_EQ(reporter.telemetry.installID(), made);
    }
    reporter.defaults->setNumber(kInstallIDKey, 7);
    EXPECT_TRUE(lowerUUID.match(reporter.telemetry.installID()).hasMatch());
}

TEST(Telemetry, ALocalBuildRecordsNothingSendsNothingAndStartsNoLoop)
{
    const auto transport = answering([](int) { return 200; });
    GatedClock clock;
    Telemetry telemetry(QUrl("https://gateway.test/v1/events"), false, transport, Reporter::queuePath(),
                        [] { return true; }, UserDefaults::suite("telemetry-test"), ignoreLog, clock);
    telemetry.record("update", {{"outcome", "ok"}});
    telemetry.recordPrompt({Route::gemini, "g"}, nullptr, 2);
    telemetry.recordTranscription({Route::gemini, "g"}, nullptr, "/nonexistent.m4a", kNow);
    telemetry.start({Route::gemini});
    EXPECT_TRUE(telemetry.pending().isEmpty());
    telemetry.waitUntilSaved();
    EXPECT_FALSE(QFile::exists(Reporter::queuePath()));
    EXPECT_TRUE(clock.sleeps().isEmpty());
    EXPECT_EQ(telemetry.flush(kNow), Outcome::nothing());
    EXPECT_EQ(transport->count(), 0);
}

TEST(Telemetry, TheLaunchEventIsQueuedAtOnceAndNothingIsSentBeforeFiveSeconds)
{
    const auto transport = answering([](int) { return 200; });
    GatedClock clock;
    {
        Telemetry telemetry(QUrl("https://gateway.test/v1/events"), true, transport, Reporter::queuePath(),
                            [] { return true; }, UserDefaults::suite("telemetry-test"), ignoreLog, clock);
        telemetry.start({Route::gemini, Route::account});
        telemetry.start({Route::anthropic});
        EXPECT_EQ(names(telemetry.pending()), QStringList{"launch"}) << "a second start does nothing";
        EXPECT_EQ(telemetry.pending()[0].strings.value("routes"), "gemini,account");
        EXPECT_EQ(clock.sleepsOnceThere(1), QList<double>{5});
        EXPECT_EQ(transport->count(), 0);
        clock.release();
        EXPECT_EQ(clock.sleepsOnceThere(2), (QList<double>{5, 600}));
        ASSERT_EQ(transport->count(), 1);
        EXPECT_EQ(sentNames(transport->requests()[0].body->data), QStringList{"launch"});
    }
    EXPECT_EQ(clock.sleeps(), (QList<double>{5, 600})) << "stopped in its wait when the reporter went";
}

TEST(Telemetry, FileEntriesWithoutANameOrMillisecondsAreDropped)
{
    QDir().mkpath(Paths::applicationSupport());
    QFile file(Reporter::queuePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"name":"kept","at":"2023-11-14T22:13:20.250Z","route":"gemini","seconds":4,"flag":true},
        {"at":"2023-11-14T22:13:20.250Z"},
        {"name":"no milliseconds","at":"2023-11-14T22:13:20Z"},
        {"name":3,"at":"2023-11-14T22:13:20.250Z"},
        {"name":"no date"}])");
    file.close();
    Reporter reporter(answering([](int) { return 500; }));
    EXPECT_EQ(reporter.telemetry.pending(),
              (QList<Event>{{"kept", QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC), {{"route", "gemini"}},
                             {{"seconds", 4}}}}));
}

TEST(Telemetry, AnEventsFlatFormLetsLaterEntriesWin)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC);
    struct Case {
        Event event;
        QJsonObject json;
    };
    const Case cases[] = {
        {{"launch", at, {{"version", "1.0"}}, {}}, {{"name", "launch"}, {"at", "2023-11-14T22:13:20.250Z"}, {"version", "1.0"}}},
        {{"launch", at, {{"name", "renamed"}}, {}}, {{"name", "renamed"}, {"at", "2023-11-14T22:13:20.250Z"}}},
        {{"launch", at, {{"at", "then"}}, {{"at", 3}}}, {{"name", "launch"}, {"at", 3}}},
        {{"p", at, {{"k", "text"}}, {{"k", 2.5}}}, {{"name", "p"}, {"at", "2023-11-14T22:13:20.250Z"}, {"k", 2.5}}},
        {{"p", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), {}, {}}, {{"name", "p"}, {"at", "1970-01-01T00:00:00.000Z"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.event.json(), c.json) << c.event.name.toStdString();
    EXPECT_EQ(Event::fromJSON(QJsonObject{{"name", "x"}, {"at", "2023-11-14T22:13:20.250Z"}})->at, at);
}

TEST(Telemetry, ErrorsAreDescribedByTypeAndCaseOnly)
{
    const std::pair<std::exception_ptr, QString> cases[] = {
        {std::make_exception_ptr(ParleyminderGateway::Failure::signedOut()), "ParleyminderGateway.Failure.signedOut"},
        {std::make_exception_ptr(ParleyminderGateway::Failure::status(500, "/Users/x/secret.m4a")),
         "ParleyminderGateway.Failure.status"},
        {std::make_exception_ptr(URLError(URLError::notConnectedToInternet)), "URLError.-1009"},
        {std::make_exception_ptr(OpenRouterError::keyRejected("OpenRouter")), "OpenRouterError.keyRejected"},
        {std::make_exception_ptr(OpenRouterError::outOfCredits("OpenRouter", "/Users/x/secret", CreditLimit::key())),
         "OpenRouterError.outOfCredits"},
        {std::make_exception_ptr(OpenRouterError::invalidResponse("Gemini", "not JSON")), "OpenRouterError.invalidResponse"},
        {std::make_exception_ptr(AnthropicError::outOfCredits("low")), "AnthropicError.outOfCredits"},
        {std::make_exception_ptr(AnthropicError::refused(std::nullopt, std::nullopt)), "AnthropicError.refused"},
        {std::make_exception_ptr(AnthropicError::keyRejected()), "AnthropicError.keyRejected"},
        {std::make_exception_ptr(KeychainPassword::Failure(2, KeychainPassword::Failure::Action::save, "locked")),
         "KeychainPassword.Failure"},
        {std::make_exception_ptr(CancellationError()), "CancellationError"},
        {std::make_exception_ptr(std::runtime_error("/home/someone/file")), "runtime_error"},
    };
    for (const auto& [error, name] : cases)
        EXPECT_EQ(Telemetry::describe(error), name);
}

TEST(Telemetry, AProvidersFailureReachesTheGatewayNamedByItsCase)
{
    test::LoopbackGateway gateway([](const LoopbackServer::Request&) { return LoopbackServer::reply(202, "{}"); });
    Reporter reporter(gateway.transport(), true,
                      URLPath::appending(ParleyminderAddresses::address(), QStringLiteral("v1/events")));
    reporter.telemetry.recordPrompt(
        {Route::openRouter, "acme/big"},
        std::make_exception_ptr(OpenRouterError::outOfCredits("OpenRouter", "Insufficient credits", CreditLimit::balance())),
        std::nullopt);

    EXPECT_EQ(reporter.telemetry.flush(kNow), Outcome::sent(1));
    const QList<LoopbackServer::Request> received = gateway.server().requests();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(received[0].body).object().value("events").toArray().at(0).toObject();
    EXPECT_EQ(sent.value("name").toString(), "prompt");
    EXPECT_EQ(sent.value("outcome").toString(), "OpenRouterError.outOfCredits");
    EXPECT_FALSE(received[0].body.contains("Insufficient credits"));
}

TEST(Telemetry, SummariesCountRepeatedNamesAndTheLogSaysEventOrEvents)
{
    EXPECT_EQ(Telemetry::summary({event("launch"), event("transcription"), event("transcription"), event("update")}),
              "launch, transcription ×2, update");
    EXPECT_EQ(Telemetry::summary({}), "");
    struct Case {
        QList<Event> events;
        QString line;
    };
    const Case cases[] = {
        {{event("launch"), event("transcription")},
         "Shared 2 anonymous usage events with Parleyminder | launch, transcription · Settings → General"},
        {{event("prompt")}, "Shared 1 anonymous usage event with Parleyminder | prompt · Settings → General"},
    };
    for (const Case& c : cases) {
        Reporter reporter(answering([](int) { return 200; }));
        for (const Event& e : c.events)
            reporter.telemetry.add(e);
        reporter.telemetry.flush(kNow);
        EXPECT_EQ(reporter.logged(), QStringList{c.line});
    }
}

TEST(Telemetry, TheLaunchEventNamesVersionSystemChipRoutesAndLocale)
{
    struct Case {
        QList<Route> routes;
        QString locale;
        QString routesText;
        std::optional<QString> localeText;
    };
    const Case cases[] = {
        {{}, "fr_FR", "", "fr-FR"},
        {{Route::gemini, Route::account}, "de_CH.UTF-8", "gemini,account", "de-CH"},
        {{}, "en", "", "en"},
        {{}, "sr_RS@latin", "", "sr-RS"},
        {{}, "es_419.UTF-8", "", "es-419"},
        {{Route::claudeCode}, "C", "claudeCode", std::nullopt},
        {{}, "C.UTF-8", "", std::nullopt},
        {{}, "POSIX", "", std::nullopt},
        {{}, "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const Event launch = Telemetry::launchEvent({"1.2.0", "77"}, c.routes, c.locale, "debian 12", kNow);
        EXPECT_EQ(launch.name, "launch");
        EXPECT_EQ(launch.at, kNow);
        EXPECT_EQ(launch.strings.value("version"), "1.2.0");
        EXPECT_EQ(launch.strings.value("build"), "77");
        EXPECT_EQ(launch.strings.value("linux"), "debian 12");
        EXPECT_EQ(launch.strings.value("chip"), QSysInfo::buildCpuArchitecture());
        EXPECT_EQ(launch.strings.value("routes"), c.routesText);
        EXPECT_EQ(launch.strings.contains("locale") ? std::optional(launch.strings.value("locale")) : std::nullopt,
                  c.localeText);
        EXPECT_TRUE(launch.numbers.isEmpty());
    }
}

TEST(Telemetry, TranscriptionsAndPromptsCarryTheirRouteModelOutcomeAndTimes)
{
    const QString recording = QDir::tempPath() + "/hundred-seconds.wav";
    test::writeTone(recording, 100 * 8000, {AudioEncoding::Container::wav, 8000, 1, 0, 16});
    const QString unreadable = QDir::tempPath() + "/not-audio.m4a";
    QFile file(unreadable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not audio");
    file.close();

    Reporter reporter(answering([](int) { return 500; }));
    const ModelChoice choice{Route::openRouter, "openai/whisper-large-v3"};
    reporter.telemetry.recordTranscription(choice, nullptr, recording, kNow.addMSecs(-12500));
    reporter.telemetry.recordTranscription(choice, std::make_exception_ptr(ParleyminderGateway::Failure::signedOut()),
                                           unreadable, kNow.addMSecs(-12400));
    reporter.telemetry.recordPrompt({Route::anthropic, "claude-x"}, nullptr, 2.5);
    reporter.telemetry.recordPrompt({Route::anthropic, "claude-x"}, std::make_exception_ptr(CancellationError()),
                                    std::nullopt);
    reporter.telemetry.record("update", {{"outcome", "ok"}, {"version", "1.3"}}, {{"bytes", 42}});
    const QList<Event> expected = {
        {"transcription", kNow,
         {{"route", "openRouter"}, {"model", "openai/whisper-large-v3"}, {"outcome", "ok"}},
         {{"seconds", 13}, {"minutes", 1.7}}},
        {"transcription", kNow,
         {{"route", "openRouter"}, {"model", "openai/whisper-large-v3"}, {"outcome", "ParleyminderGateway.Failure.signedOut"}},
         {{"seconds", 12}}},
        {"prompt", kNow, {{"route", "anthropic"}, {"model", "claude-x"}, {"outcome", "ok"}}, {{"seconds", 3}}},
        {"prompt", kNow, {{"route", "anthropic"}, {"model", "claude-x"}, {"outcome", "CancellationError"}}, {}},
        {"update", kNow, {{"outcome", "ok"}, {"version", "1.3"}}, {{"bytes", 42}}},
    };
    EXPECT_EQ(reporter.telemetry.pending(), expected);
}
