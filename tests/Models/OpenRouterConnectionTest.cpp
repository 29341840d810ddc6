/*
 * Runs the OpenRouter sign-in from end to end on the local machine, with both outside parties
 * played by the test. connect() hands an address to the openBrowser callback, where the test acts
 * as the browser and visits the callback port named in that address. The code it brings back is
 * then exchanged at a loopback KeyServer, whose recorded requests show what was sent and how
 * often. The ways a wait can end are each covered: a code, a refusal, a timeout and a cancel. Most
 * flows finish by checking that the port no longer accepts connections.
 */
#include "Foundation/Cancellation.h"
#include "Models/OAuthCallbackListener.h"
#include "Models/OpenRouterConnection.h"
#include "Models/OpenRouterError.h"
#include "Support/BrowserConnection.h"
#include "Support/FailureOf.h"

#include "ProviderExchange.h"

#include <QCryptographicHash>
#include <QThread>
#include <QUrlQuery>
#include <chrono>
#include <future>
#include <thread>

namespace pm {
namespace {

using test::BrowserConnection;

// Connects and hangs up without sending a byte. During a wait this also acts as a silent visitor,
// which must not end the wait.
bool accepts(quint16 port)
{
    return BrowserConnection(port).isConnected();
}

// Reads the port out of the address meant for the browser, since it isn't known beforehand. The
// callback address is percent-encoded inside the query, so it has to be fully decoded before it
// parses as a URL. Rebuilding it from the port alone checks the scheme, host and path as well.
quint16 callbackPort(const QUrl& address)
{
    const QUrl callback(QUrlQuery(address).queryItemValue("callback_url", QUrl::FullyDecoded));
    EXPECT_EQ(callback.toString(), QString("http://localhost:%1/callback").arg(callback.port()));
    return quint16(callback.port());
}

QString challengeIn(const QUrl& address)
{
    return QUrlQuery(address).queryItemValue("code_challenge");
}

QByteArray statusLine(const QByteArray& answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

// The OpenRouter side: every code exchange is answered with the given status and body.
struct KeyServer {
    LoopbackServer server;
    // Connections made by connection() keep a pointer to this object's clock, so the KeyServer
    // must outlive them.
    ProviderExchange exchange;

    // The reply is captured by value and is the same for each request, so a test that cares about
    // repeats has to count the server's requests.
    explicit KeyServer(int status = 200, QByteArray body = R"({"key":"sk-or-new"})")
        : server([status, body](const LoopbackServer::Request&) { return LoopbackServer::reply(status, body); })
    {
    }

    // The timeout is in seconds; the default of 600 is the ten minutes named in the timeout
    // message.
    OpenRouterConnection connection(OpenRouterConnection::OpenBrowser openBrowser, double timeout = 600)
    {
        return OpenRouterConnection(OpenRouterAPI({.baseURL = server.url("/api/v1"),
                                                   .transport = exchange.transport,
                                                   .log = exchange.log(),
                                                   .clock = &exchange.clock},
                                                  "OpenRouter", OpenRouterAPI::attribution()),
                                    timeout, std::move(openBrowser));
    }
};

// A countdown the test runs by hand: it records what it was asked, on which thread.
struct HeldTimer {
    // Guards the fields below, because the countdown is started on the listener's thread while the
    // test fires it from openBrowser.
    std::mutex mutex;
    std::optional<double> seconds;
    QString thread;
    std::function<void()> work;

    // The returned function keeps a pointer to this timer, so the timer must be declared before
    // the connection that uses it.
    Countdowns::Start start()
    {
        return [this](double delay, std::function<void()> due) -> Countdowns::Cancel {
            const std::lock_guard lock(mutex);
            seconds = delay;
            thread = QThread::currentThread()->objectName();
            work = std::move(due);
            // Cancelling does nothing here: the work stays stored, and only fire() runs it.
            return [] {};
        };
    }

    // Runs the stored work at once, in place of waiting for the delay. The lock is held meanwhile,
    // so the work must not start another countdown on this timer.
    void fire()
    {
        const std::lock_guard lock(mutex);
        ASSERT_TRUE(work) << "no countdown was started";
        work();
    }
};

TEST(OpenRouterConnection, TheBrowsersReturnIsAnsweredAndItsCodeExchangedForANewKey)
{
    KeyServer keys;
    QByteArray answer;
    QString challenge;
    quint16 port = 0;
    // The whole visit takes place inside openBrowser, so the listener must already be accepting
    // connections when the address is handed over.
    const OpenRouterConnection connection = keys.connection([&](const QUrl& address) {
        EXPECT_TRUE(address.toString().startsWith("https://openrouter.ai/auth?callback_url=")) << address.toString().toStdString();
        port = callbackPort(address);
        challenge = challengeIn(address);
        BrowserConnection browser(port);
        ASSERT_TRUE(browser.isConnected());
        // The code is sent percent-encoded: "ab%2Bc" has to reach the exchange as "ab+c". The
        // extra state parameter must not get in the way.
        browser.send("GET /callback?state=x&code=ab%2Bc HTTP/1.1\r\nHost: localhost\r\n\r\n");
        answer = browser.answer();
    });

    EXPECT_EQ(connection.connect(), "sk-or-new");

    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    ASSERT_GT(headEnd, 0) << answer.constData();
    // Skips the four bytes of the blank line that ends the head, leaving the body whose size
    // Content-Length must give.
    const QByteArray page = answer.mid(headEnd + 4);
    EXPECT_EQ(answer.left(headEnd + 4), "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                            + QByteArray::number(page.size())
                                            + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n");
    EXPECT_TRUE(page.contains("<title>Back to Parleyminder</title>")) << page.constData();

    // Must stop the test when it fails, as first() needs a request to be there.
    ASSERT_EQ(keys.server.requests().size(), 1);
    const LoopbackServer::Request request = keys.server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/v1/auth/keys");
    const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(sent.value("code").toString(), "ab+c");
    EXPECT_EQ(sent.value("code_challenge_method").toString(), "S256");
    // The verifier first appears in the exchange, while the browser's address carried only its
    // challenge. Hashing the verifier's text with SHA-256 and writing it as unpadded base64url
    // must give that challenge, which is what the S256 method means.
    const QByteArray verifier = sent.value("code_verifier").toString().toUtf8();
    EXPECT_EQ(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
              challenge.toLatin1());
    EXPECT_FALSE(accepts(port)) << "the port stays open after the flow";
}

TEST(OpenRouterConnection, EveryRequestIsAnsweredAndOnlyTheCallbackEndsTheWait)
{
    // One browser connection: the pieces are sent one after another, then the writing side is
    // closed if asked, and the answer's status line is compared.
    struct Visit {
        QList<QByteArray> pieces;
        bool closesWriting = false;
        QByteArray status = "HTTP/1.1 200 OK";
    };
    struct Case {
        const char* name;
        QList<Visit> visits;
        std::optional<QString> key;      // else a failure
        QString failure;
    };
    // One padding line is 40,013 bytes, which stays under 64 KiB (65,536), while two make 80,026
    // and pass it. In the case that never sends a blank line, that size is what lets the request
    // be answered.
    const QByteArray padding = "X-Padding: " + QByteArray(40000, 'p') + "\r\n";
    const Case cases[] = {
        {"other paths and methods are not the callback",
         {{{"GET /favicon.ico HTTP/1.1\r\n\r\n"}, false, "HTTP/1.1 404 Not Found"},
          {{"POST /callback?code=x HTTP/1.1\r\nContent-Length: 0\r\n\r\n"}, false, "HTTP/1.1 404 Not Found"},
          {{"GET /callback?code=c1 HTTP/1.1\r\n\r\n"}}},
         QString("sk-or-new"), {}},
        {"a refusal with its description",
         {{{"GET /callback?error=access_denied&error_description=User%20cancelled HTTP/1.1\r\n\r\n"}}},
         std::nullopt, "OpenRouter didn't connect Parleyminder (User cancelled). Try Connect OpenRouter… again."},
        {"a return without a code",
         {{{"GET /callback HTTP/1.1\r\n\r\n"}}},
         std::nullopt, "OpenRouter didn't connect Parleyminder (no code came back). Try Connect OpenRouter… again."},
        {"a head read in several pieces until its blank line",
         {{{"GET /callback?code=c2 HTTP/1.1\r\n", padding, padding.left(20), padding.mid(20), "\r\n"}}},
         QString("sk-or-new"), {}},
        {"a head that never ends, answered past 64 KiB",
         {{{"GET /callback?code=c3 HTTP/1.1\r\n", padding, padding}}},
         QString("sk-or-new"), {}},
        {"a head cut short by the browser closing its side",
         {{{"GET /callback?code=c4 HTTP/1.1\r\nHost: loc"}, true}},
         QString("sk-or-new"), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KeyServer keys;
        quint16 port = 0;
        const OpenRouterConnection connection = keys.connection([&](const QUrl& address) {
            port = callbackPort(address);
            // Visits run in order, each waiting for its answer before the next connects. A 404
            // followed by a successful callback therefore shows that the first request left the
            // wait running.
            for (const Visit& visit : test.visits) {
                BrowserConnection browser(port);
                ASSERT_TRUE(browser.isConnected());
                for (const QByteArray& piece : visit.pieces)
                    browser.send(piece);
                // Closing only the writing side still lets the answer be read. The head is cut off
                // in its Host line, but its request line is complete, so code c4 is still used.
                if (visit.closesWriting)
                    browser.closeWriting();
                EXPECT_EQ(statusLine(browser.answer()), visit.status);
            }
        });
        if (test.key) {
            EXPECT_EQ(connection.connect(), *test.key);
            EXPECT_EQ(keys.server.requests().size(), 1);
        } else {
            EXPECT_EQ(test::failureOf([&] { connection.connect(); }), test.failure);
            // Without a code there is nothing to exchange, so the key server must see no request.
            EXPECT_TRUE(keys.server.requests().isEmpty()) << "a refusal was exchanged";
        }
        EXPECT_FALSE(accepts(port));
    }
}

TEST(OpenRouterConnection, AConnectionAcceptedBeforeTheOutcomeIsStillAnsweredButChangesNothing)
{
    KeyServer keys;
    QByteArray lateAnswer;
    const OpenRouterConnection connection = keys.connection([&](const QUrl& address) {
        const quint16 port = callbackPort(address);
        // Both connections are open before either sends anything. The first one stays silent while
        // the second delivers the code that decides the flow.
        BrowserConnection early(port);
        BrowserConnection deciding(port);
        deciding.send("GET /callback?code=first HTTP/1.1\r\n\r\n");
        EXPECT_EQ(statusLine(deciding.answer()), "HTTP/1.1 200 OK");
        // Sent once the outcome is settled: the visitor still gets a page, but the code "second"
        // must not replace "first" or cause another exchange.
        early.send("GET /callback?code=second HTTP/1.1\r\n\r\n");
        lateAnswer = early.answer();
    });
    EXPECT_EQ(connection.connect(), "sk-or-new");
    EXPECT_EQ(statusLine(lateAnswer), "HTTP/1.1 200 OK");
    ASSERT_EQ(keys.server.requests().size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(keys.server.requests().first().body).object().value("code").toString(), "first");
}

TEST(OpenRouterConnection, WaitsAsLongAsItsTimeoutSaysThenClosesThePort)
{
    struct Case {
        double timeout;
        QString failure;
    };
    // Minutes are cut off, not rounded: 179.9 seconds is 2.998 minutes and reads as 2.
    const Case cases[] = {
        {600, "OpenRouter didn't send your browser back to Parleyminder within 10 minutes. Try Connect OpenRouter… again."},
        {179.9, "OpenRouter didn't send your browser back to Parleyminder within 2 minutes. Try Connect OpenRouter… again."},
    };
    for (const Case& test : cases) {
        KeyServer keys;
        HeldTimer timer;
        quint16 port = 0;
        OpenRouterConnection connection = keys.connection(
            [&](const QUrl& address) {
                port = callbackPort(address);
                // Ends the wait from within openBrowser, so a limit of ten minutes is tested
                // without waiting for it.
                timer.fire();
            },
            test.timeout);
        // Has to be replaced before connect(), which starts the countdown.
        connection.startTimer = timer.start();
        EXPECT_EQ(test::failureOf([&] { connection.connect(); }), test.failure);
        EXPECT_EQ(timer.seconds, test.timeout);
        EXPECT_EQ(timer.thread, "com.northwick.parleyminder.oauth-callback");
        EXPECT_FALSE(accepts(port));
        EXPECT_TRUE(keys.server.requests().isEmpty());
    }
}

TEST(OpenRouterConnection, ByDefaultTheListenersOwnTimerEndsTheWait)
{
    KeyServer keys;
    // startTimer is left as it is, so a real countdown of 0.01 seconds runs out. The browser never
    // visits, and the message rounds down to 0 minutes.
    const OpenRouterConnection connection = keys.connection([](const QUrl&) {}, 0.01);
    EXPECT_EQ(test::failureOf([&] { connection.connect(); }),
              "OpenRouter didn't send your browser back to Parleyminder within 0 minutes. Try Connect OpenRouter… again.");
}

TEST(OpenRouterConnection, CancellingTheTaskEndsTheWaitAndClosesThePort)
{
    KeyServer keys;
    std::promise<quint16> opened;
    // A short limit ends a wait that ignores the cancel, so that the check fails rather than hangs.
    const OpenRouterConnection connection
        = keys.connection([&](const QUrl& address) { opened.set_value(callbackPort(address)); }, 5);
    std::stop_source task;
    std::promise<std::optional<QString>> ended;
    std::thread worker([&] {
        // The scope is opened on the worker's own thread, around connect(), so that the wait there
        // sees this stop token.
        const Cancellation::Scope scope(task.get_token());
        try {
            connection.connect();
            ended.set_value(QString("a key"));
        } catch (const CancellationError&) {
            // An empty result stands for a cancellation; a key or another error gives text, which
            // then shows up in the failed comparison.
            ended.set_value(std::nullopt);
        } catch (const std::exception& other) {
            ended.set_value(QString::fromUtf8(other.what()));
        }
    });
    // Blocks until the browser address has been handed over, so the cancel arrives during the wait
    // and not before it.
    const quint16 port = opened.get_future().get();
    ASSERT_TRUE(accepts(port)) << "the listener wasn't listening while it waited";
    std::future<std::optional<QString>> result = ended.get_future();
    const auto cancelled = std::chrono::steady_clock::now();
    task.request_stop();
    // Measured before join(), which would sit out the 5 second limit if the cancel were ignored.
    const bool endedInTime = result.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready;
    worker.join();
    EXPECT_TRUE(endedInTime) << "still waiting half a second after the cancel";
    EXPECT_EQ(result.get(), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(5));
    EXPECT_FALSE(accepts(port));
    EXPECT_TRUE(keys.server.requests().isEmpty());
}

TEST(OpenRouterConnection, ARejectedCodeIsReportedAsTheExchangeSaysAndNotSentAgain)
{
    KeyServer keys(400, R"({"error":{"code":400,"message":"Invalid code"}})");
    const OpenRouterConnection connection = keys.connection([](const QUrl& address) {
        BrowserConnection browser(callbackPort(address));
        browser.send("GET /callback?code=used HTTP/1.1\r\n\r\n");
        browser.answer();
    });
    // Caught by type instead of through failureOf, so that the error is compared as a value and
    // not only by its text.
    try {
        connection.connect();
        ADD_FAILURE() << "a rejected code gave a key";
    } catch (const OpenRouterError& error) {
        EXPECT_EQ(error, OpenRouterError::codeRejected("OpenRouter", "Invalid code"));
    }
    // One request means the rejected code wasn't tried a second time.
    EXPECT_EQ(keys.server.requests().size(), 1);
}

TEST(OpenRouterConnection, NoSecureRandomBytesStopsTheFlowBeforeTheBrowserOpens)
{
    KeyServer keys;
    bool opened = false;
    OpenRouterConnection connection = keys.connection([&](const QUrl&) { opened = true; });
    // Stands in for a system without entropy. The failure has to come before the address is handed
    // to the browser, so opened must stay false.
    connection.randomBytes = [](int) -> QByteArray { throw PKCE::RandomFailure("no entropy"); };
    EXPECT_EQ(test::failureOf([&] { connection.connect(); }),
              "Parleyminder couldn't make a secure code to connect OpenRouter: no entropy");
    EXPECT_FALSE(opened);
}

} // namespace
} // namespace pm
