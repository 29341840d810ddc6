/*
 * Checks how failed network requests are turned into messages that say how long the request had
 * run, which host it went to, how far it got and whether the network stayed up. The wording is
 * tested first with hand-built facts. Then come the sources of those facts: a history of network
 * states, and an attempt that combines clock, history and transfer metrics for one request. Secure
 * connection errors get their own wording, tested last. Expected texts are compared in full in
 * most places, so a change of wording, order or punctuation has to be made here too.
 */
#include "Network/ConnectionFailure.h"
#include "Network/NetworkAttempt.h"
#include "Network/NetworkPathWatch.h"
#include "Core/ParleyminderAddresses.h"
#include "Network/SecureConnectionFailure.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pm;
using Stage = ConnectionFailure::Stage;

namespace {

// Taken from the configured address rather than written out, so the expected texts follow that
// address if it changes.
QString gatewayHost()
{
    return ParleyminderAddresses::address().host();
}

// Leaves network state, protocol, bytes sent and request ID unknown and the body size 0, so only
// host, 21 seconds and stage can shape the message.
ConnectionFailure::Facts facts(Stage stage)
{
    return {gatewayHost(), 21, stage, std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt};
}

// Fixed to UTC, so the times don't depend on the time zone of the machine that runs the tests.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Passing a body makes the request a POST; without one it is a GET.
HTTPRequest requestTo(const QUrl& url, std::optional<HTTPRequest::Body> body = std::nullopt)
{
    HTTPRequest request;
    request.method = body ? "POST" : "GET";
    request.url = url;
    request.body = std::move(body);
    return request;
}

// setPath replaces the whole path, so the base address's own path is put back in front. Without
// that, a prefix in the configured address would be lost.
QUrl gatewayPath(const QString& path)
{
    QUrl url = ParleyminderAddresses::address();
    url.setPath(url.path() + path);
    return url;
}

} // namespace

TEST(ConnectionFailure, DescribesWhenWhereAndWhetherTheNetworkStayedUpWithTheDetails)
{
    const QString host = gatewayHost();
    // Sizes use decimal units: 7'340'057 bytes read as 7.3 MB, where units of 1024 would give 7.0.
    // A round 8'000'000 reads as 8 MB, without a decimal.
    ConnectionFailure::Facts lost{host, 21, Stage::sending, true, "h3", 7'340'057, 8'000'000, "4a9e5a3a8c5c"};
    // With 0 of 0 bytes the size is left out of the details altogether, as the expected text
    // shows.
    ConnectionFailure::Facts answering{host, 21, Stage::answering, false, "h2", 0, 0, std::nullopt};
    // An unknown stage or network state drops its part of the text instead of printing a
    // placeholder; only the error code is left in the brackets.
    ConnectionFailure::Facts unknown{host, 21, std::nullopt, std::nullopt, std::nullopt, 0, 0, std::nullopt};
    ConnectionFailure::Facts waiting{host, 3, Stage::waiting, std::nullopt, "http/1.1", 5, 5, std::nullopt};
    EXPECT_EQ(ConnectionFailure::description("The network connection was lost.", URLError::networkConnectionLost, lost),
              "The network connection was lost. It happened 21 s into the request to " + host
                  + ", while it was being sent. This computer's network stayed up throughout: the problem lies with "
                    "the server or the way to it. (-1005 · HTTP/3 · 7.3 MB/8 MB · request 4a9e5a3a8c5c)");
    EXPECT_EQ(ConnectionFailure::description("The request timed out.", URLError::timedOut, answering),
              "The request timed out. It happened 21 s into the request to " + host
                  + ", while the answer was coming. This computer's network went down or changed during the request. "
                    "(-1001 · HTTP/2)");
    EXPECT_EQ(ConnectionFailure::description("The request timed out.", URLError::timedOut, unknown),
              "The request timed out. It happened 21 s into the request to " + host + ". (-1001)");
    EXPECT_EQ(ConnectionFailure::description("The request timed out.", URLError::timedOut, waiting),
              "The request timed out. It happened 3 s into the request to " + host
                  + ", after it was sent and before any answer. (-1001 · HTTP/1.1 · 5 bytes/5 bytes)");
}

// Explaining an error replaces its description but keeps its code and failing URL, so callers can
// still branch on them. An offline error keeps its own description even when facts are at hand.
TEST(ConnectionFailure, ExplainsOnlyLostAndTimedOutConnectionsAndKeepsTheRestOfTheError)
{
    URLError::UserInfo info;
    info.failingURL = gatewayPath("/v1/audio/transcriptions").toString();
    const URLError lost(URLError::networkConnectionLost, info);
    const URLError explained = ConnectionFailure::explained(lost, facts(Stage::sending));
    EXPECT_EQ(explained.code(), URLError::networkConnectionLost);
    EXPECT_EQ(explained.userInfo().failingURL, info.failingURL);
    EXPECT_TRUE(explained.localizedDescription().startsWith("The network connection was lost. It happened 21 s"));

    const URLError offline(URLError::notConnectedToInternet);
    EXPECT_EQ(ConnectionFailure::explained(offline, facts(Stage::sending)).localizedDescription(),
              offline.localizedDescription());
}

TEST(NetworkPathWatch, TellsWhetherTheNetworkStayedUpBetweenStartAndEnd)
{
    using State = NetworkPathWatch::State;
    const QStringList en0{"en0"};
    // Each history is judged over the window from 1000 to 1030. The last state before the window
    // tells what the network was like at the start, so one state at 940 is enough for true. A drop
    // counts even if it ends within the window (1010 to 1012), and so does a change of interfaces
    // while online. A change at 1040 comes too late to matter. If the first state is at 1005, the
    // start is unknown and the answer is nullopt, not false. In the last row the change falls
    // exactly on the end, 1030.
    const std::pair<QList<State>, std::optional<bool>> cases[] = {
        {{{at(940), true, en0}}, true},
        {{{at(940), true, en0}, {at(1010), true, en0}}, true},
        {{{at(940), true, en0}, {at(1010), false, en0}, {at(1012), true, en0}}, false},
        {{{at(940), true, en0}, {at(1010), true, {"en0", "utun3"}}}, false},
        {{{at(940), false, en0}}, false},
        {{{at(940), true, en0}, {at(1040), false, en0}}, true},
        {{{at(1005), true, en0}}, std::nullopt},
        {{}, std::nullopt},
        {{{at(900), false, en0}, {at(1000), true, en0}, {at(1030), true, {"wlan0"}}}, false},
    };
    for (const auto& [history, expected] : cases)
        EXPECT_EQ(NetworkPathWatch::stayedOnline(history, at(1000), at(1030)), expected) << history.size();
}

TEST(NetworkPathWatch, KeepsTheNewest200States)
{
    NetworkPathWatch watch;
    for (int index = 0; index < 250; ++index)
        watch.append({at(index), true, {QString::number(index)}});
    const QList<NetworkPathWatch::State> states = watch.states();
    ASSERT_EQ(states.size(), 200);
    EXPECT_EQ(states.first().interfaces, QStringList{"50"});
    EXPECT_EQ(states.last().interfaces, QStringList{"249"});
}

// Only a request to the gateway's host gets an ID, 12 lowercase hex digits, and a second attempt
// gets a different one. The body size comes from the data or from the file's length, and is 0
// without a body.
TEST(NetworkAttempt, GivesGatewayRequestsAFreshIDAndCountsTheBody)
{
    ManualClock clock;
    NetworkPathWatch watch;
    const NetworkAttempt first(requestTo(gatewayPath("/v1/audio/transcriptions"),
                                         HTTPRequest::Body::fromData(QByteArray(1000, '\0'))), clock, &watch);
    const NetworkAttempt elsewhere(requestTo(QUrl("https://openrouter.ai/api/v1/models")), clock, &watch);
    const NetworkAttempt again(requestTo(gatewayPath("/v1")), clock, &watch);
    const QRegularExpression shape("^[0-9a-f]{12}$");
    // ASSERT stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(first.requestID());
    EXPECT_TRUE(shape.match(*first.requestID()).hasMatch()) << first.requestID()->toStdString();
    ASSERT_TRUE(again.requestID());
    EXPECT_NE(*again.requestID(), *first.requestID());
    EXPECT_EQ(elsewhere.requestID(), std::nullopt);
    EXPECT_EQ(first.bodySize(), 1000);
    EXPECT_EQ(elsewhere.bodySize(), 0);
    EXPECT_EQ(first.host(), gatewayHost());
    EXPECT_EQ(elsewhere.host(), "openrouter.ai");

    const QString path = QDir::tempPath() + "/upload.bin";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4321, 'x'));
    // Closing flushes Qt's write buffer, so the file has its full 4321 bytes when the attempt
    // measures it.
    file.close();
    EXPECT_EQ(NetworkAttempt(requestTo(QUrl("https://x.test"), HTTPRequest::Body::fromFile(path)), clock, &watch).bodySize(), 4321);
    // A body file that can't be found counts as 0 bytes instead of failing the attempt.
    EXPECT_EQ(NetworkAttempt(requestTo(QUrl("https://x.test"), HTTPRequest::Body::fromFile(path + ".missing")), clock, &watch).bodySize(), 0);
}

TEST(NetworkAttempt, ReadsTheStageFromTheMetricsAndTheNetworkFromThePathHistory)
{
    struct Case {
        std::optional<TaskMetricsRecorder::TransactionMetrics> metrics;
        QString ending;
    };
    const QDateTime moment = at(1'790'000'000);
    // The two times decide the stage before the byte count does. With the second one set, the
    // answer is coming, even at 10 of 1000 bytes. With only the first set, the request counts as
    // sent, even at 400 of 1000. With neither, the count decides: 400 of 1000 is still sending,
    // 1000 of 1000 is waiting.
    const Case cases[] = {
        {TaskMetricsRecorder::TransactionMetrics{std::nullopt, std::nullopt, 400, "h2"},
         ", while it was being sent. This computer's network stayed up throughout: the problem lies with the server or "
         "the way to it. (-1001 · HTTP/2 · 400 bytes/1 KB)"},
        {TaskMetricsRecorder::TransactionMetrics{moment, std::nullopt, 400, "h2"},
         ", after it was sent and before any answer. This computer's network stayed up throughout: the problem lies "
         "with the server or the way to it. (-1001 · HTTP/2 · 400 bytes/1 KB)"},
        {TaskMetricsRecorder::TransactionMetrics{std::nullopt, std::nullopt, 1000, std::nullopt},
         ", after it was sent and before any answer. This computer's network stayed up throughout: the problem lies "
         "with the server or the way to it. (-1001 · 1 KB/1 KB)"},
        {TaskMetricsRecorder::TransactionMetrics{std::nullopt, moment, 10, "h3"},
         ", while the answer was coming. This computer's network stayed up throughout: the problem lies with the "
         "server or the way to it. (-1001 · HTTP/3 · 10 bytes/1 KB)"},
    };
    for (const Case& test : cases) {
        ManualClock clock(moment);
        NetworkPathWatch watch;
        // Recorded 60 seconds before the attempt starts, so the state at its start is known and
        // the text can say that the network stayed up.
        watch.append({moment.addSecs(-60), true, {"eth0"}});
        const NetworkAttempt attempt(requestTo(QUrl("https://api.example.com/x"),
                                               HTTPRequest::Body::fromData(QByteArray(1000, 'a'))), clock, &watch);
        attempt.metrics()->record(*test.metrics);
        // The clock moves only after the attempt was created, since the elapsed time runs from its
        // creation.
        clock.advance(20.5);  // rounds half away from zero
        EXPECT_EQ(attempt.explained(URLError(URLError::timedOut)).localizedDescription(),
                  "The request timed out. It happened 21 s into the request to api.example.com" + test.ending);
    }
}

// The clock never moves, the history is empty and no metrics are recorded. That gives 0 s and no
// stage, network sentence or sizes, although the body has 1000 bytes.
TEST(NetworkAttempt, WithoutMetricsNamesOnlyTheHostTheSecondsAndTheGatewaysID)
{
    ManualClock clock;
    NetworkPathWatch watch;
    const NetworkAttempt attempt(requestTo(gatewayPath("/v1/audio/transcriptions"),
                                           HTTPRequest::Body::fromData(QByteArray(1000, '\0'))), clock, &watch);
    const QString description = attempt.explained(URLError(URLError::networkConnectionLost)).localizedDescription();
    EXPECT_EQ(description, "The network connection was lost. It happened 0 s into the request to " + gatewayHost()
                               + ". (-1005 · request " + *attempt.requestID() + ")");

    // A cancelled request passes through with its code and an empty user info, so no description
    // is added to it.
    const URLError cancelled = attempt.explained(URLError(URLError::cancelled));
    EXPECT_EQ(cancelled.code(), URLError::cancelled);
    EXPECT_EQ(cancelled.userInfo(), URLError::UserInfo{});
    EXPECT_EQ(attempt.explained(URLError(URLError::notConnectedToInternet)).localizedDescription(),
              URLError(URLError::notConnectedToInternet).localizedDescription());
    // A secure connection error takes the other wording, with the attempt supplying the host.
    EXPECT_TRUE(attempt.explained(URLError(URLError::secureConnectionFailed))
                    .localizedDescription()
                    .startsWith("The secure connection to " + gatewayHost() + " failed (-1200)."));
}

TEST(SecureConnectionFailure, BlamesTheDateAnInterceptingIssuerOrTheNetwork)
{
    struct Case {
        int code;
        std::optional<int> tlsCode;
        QStringList chain;
        QString expected;
    };
    const QString dateText = "The secure connection to api.example.com failed (%1): its certificate isn't valid at this "
                             "computer's date and time. Check them in the system's date and time settings.";
    const QString general = "The secure connection to api.example.com failed (%1). A VPN, proxy, antivirus or firewall "
                            "on this computer or its network may be blocking it: try another network, or ask whoever "
                            "manages this computer or network to allow api.example.com.";
    // The date text wins over the issuer: the first row has a second certificate in its chain, yet
    // its TLS code leads to the date text. The same chain with -9807 names that second entry as
    // issuer. With only the host's own certificate, or an empty chain, there is no issuer to name
    // and the general text is used. The TLS code appears in the brackets only when there is one.
    const Case cases[] = {
        {-1202, -9814, {"api.example.com", "Corporate Proxy CA"}, dateText.arg("-1202, TLS -9814")},
        {-1204, std::nullopt, {}, dateText.arg("-1204")},
        {-1201, std::nullopt, {}, dateText.arg("-1201")},
        {-1202, -9807, {"api.example.com", "Corporate Proxy CA"},
         "The secure connection to api.example.com failed (-1202, TLS -9807): its certificate was issued by “Corporate "
         "Proxy CA”, which this computer doesn't trust. A VPN, proxy, antivirus or firewall on this computer or its "
         "network may be intercepting it: try another network, or ask whoever manages this computer or network to "
         "allow api.example.com."},
        {-1202, -9807, {"api.example.com"}, general.arg("-1202, TLS -9807")},
        {-1200, -9806, {}, general.arg("-1200, TLS -9806")},
    };
    for (const Case& test : cases) {
        URLError::UserInfo info;
        info.streamErrorCode = test.tlsCode;
        info.peerCertificateSubjects = test.chain;
        // This suggestion must be gone afterwards, while the failing URL and the TLS code must
        // survive.
        info.recoverySuggestion = "Would you like to connect to the server anyway?";
        info.failingURL = "https://api.example.com/x";
        const URLError explained = SecureConnectionFailure::explained(URLError(test.code, info), "api.example.com");
        EXPECT_EQ(explained.localizedDescription(), test.expected);
        EXPECT_EQ(explained.code(), test.code);
        EXPECT_EQ(explained.userInfo().recoverySuggestion, std::nullopt);
        EXPECT_EQ(explained.userInfo().failingURL, info.failingURL);
        EXPECT_EQ(explained.userInfo().streamErrorCode, test.tlsCode);
    }
    // An error that isn't about the secure connection keeps its own description, whatever host is
    // passed.
    const URLError timedOut(URLError::timedOut);
    EXPECT_EQ(SecureConnectionFailure::explained(timedOut, "h").localizedDescription(), timedOut.localizedDescription());
}
