#include "Foundation/Cancellation.h"
#include "Foundation/Clock.h"
#include "Support/LoopbackServer.h"
#include "Support/QtPrinters.h"
#include "Network/CurlTransport.h"
#include "Network/HTTPClient.h"
#include "Network/NetworkPathWatch.h"
#include "Core/ParleyminderAddresses.h"
#include "Platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;
using Server = LoopbackServer;

namespace {

// The loopback server is reached directly even where a proxy is configured.
const bool kDirect = [] {
    // Runs during static initialization, before a test body can start a transfer. Environment
    // names are case-sensitive here, and libcurl looks up proxies under both spellings, so both
    // are cleared.
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(name);
    // The value itself carries nothing; the constant exists so that its initializer runs.
    return true;
}();

// Explanations here never depend on the machine's own network history.
struct Fixture {
    // Declared before transport, which is given its address: members are built in this order and
    // destroyed in reverse, so the watch exists for as long as the transport does.
    NetworkPathWatch watch;
    CurlTransport transport;
    explicit Fixture(CurlTransport::Options options = {}) : transport(std::move(options), nullptr, &watch) {}
};

// The timeout is the idle limit in seconds. Tests that need a method, headers, a body or a limit
// in all set them on the returned request.
HTTPRequest get(const QUrl& url, double timeout = 10)
{
    HTTPRequest request;
    request.url = url;
    request.timeout = timeout;
    return request;
}

// An exception from stream passes straight through, which loses the pieces gathered so far and
// leaves *response untouched. Tests that need the pieces of a failed stream call stream
// themselves.
QList<QByteArray> streamed(CurlTransport& transport, const HTTPRequest& request, HTTPResponse* response = nullptr)
{
    QList<QByteArray> pieces;
    const HTTPResponse answer = transport.stream(request, [&](const QByteArray& piece) { pieces.append(piece); });
    if (response)
        *response = answer;
    return pieces;
}

// Lets the cases with very long lines be compared by length instead of by content.
QList<qsizetype> sizes(const QList<QByteArray>& pieces)
{
    QList<qsizetype> result;
    for (const QByteArray& piece : pieces)
        result.append(piece.size());
    return result;
}

// Catches URLError alone, so an exception of another type escapes and fails the calling test.
URLError failureOf(const std::function<void()>& exchange)
{
    try {
        exchange();
    } catch (const URLError& error) {
        return error;
    }
    // ADD_FAILURE records the failure without returning, so it can be used in a function that
    // returns a value. The code 0 below only lets the caller's comparisons go on.
    ADD_FAILURE() << "the exchange should have failed";
    return URLError(0);
}

CurlTransport::Options trusting(const QString& certificateAuthorities)
{
    CurlTransport::Options options;
    options.certificateAuthorities = certificateAuthorities;
    return options;
}

// The name is fixed within the temporary directory, and a later call with the same name replaces
// the content. The QFile closes, and so flushes, when the function returns, before the caller uses
// the path.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

} // namespace

// A piece ends just after a line feed or at 16384 bytes, whichever comes first, and whatever is
// left when the body ends forms the last piece. How the server split its writes must not show.
TEST(CurlTransport, StreamsA2xxBodyInPiecesCutAtLineFeedsOrAtTheLongestPiece)
{
    struct Case {
        const char* name;
        QList<Server::Step> body;
        QList<QByteArray> pieces;  // empty when only sizes are compared
        QList<qsizetype> sizes;
    };
    // 20001 bytes with the line feed: the first piece is cut at 16384 and the remaining 3617 end
    // with the line feed.
    const QByteArray longLine = QByteArray(20000, 'x') + '\n';
    // 16383 letters and the line feed make exactly 16384 bytes, so both reasons to cut fall on the
    // same byte. One piece must come out, with no empty one after it.
    const QByteArray exactLine = QByteArray(16383, 'y') + '\n';
    const Case cases[] = {
        {"a letter, a line feed, a letter", {Server::write("a\nb")}, {"a\n", "b"}, {2, 1}},
        {"a long line", {Server::write(longLine)}, {}, {16384, 3617}},
        {"a line of exactly the longest piece", {Server::write(exactLine)}, {}, {16384}},
        {"carriage returns are kept", {Server::write("line\r\n\r\n")}, {"line\r\n", "\r\n"}, {6, 2}},
        {"an empty body", {}, {}, {}},
        {"slow pieces join into lines",
         {Server::write("ab"), Server::pause(20), Server::write("c\nd"), Server::pause(20), Server::write("e\n")},
         {"abc\n", "de\n"}, {4, 3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // This head announces no length, so the body ends where the server closes the connection.
        QList<Server::Step> steps{Server::write(Server::head(200, {{"Retry-After", "7"}, {"X-Mixed-Case", "Value"}}))};
        steps += test.body;
        Server server([&](const Server::Request&) { return Server::Reply{steps}; });
        Fixture fixture;
        HTTPResponse response;
        const QList<QByteArray> pieces = streamed(fixture.transport, get(server.url("/stream")), &response);
        EXPECT_EQ(sizes(pieces), test.sizes);
        // The sizes above are compared in every case; the contents only where the case spells them
        // out.
        if (!test.pieces.isEmpty()) {
            EXPECT_EQ(pieces, test.pieces);
        }
        QByteArray joined;
        // Whatever the cuts, the pieces put together must be the bytes the server wrote, with none
        // lost, doubled or added.
        for (const QList<Server::Step>::value_type& step : test.body)
            joined += step.bytes;
        EXPECT_EQ(pieces.join(), joined);
        EXPECT_EQ(response.status, 200);
        // A 2xx body goes to the receiver alone; the response returned by stream carries just the
        // status and the headers.
        EXPECT_TRUE(response.body.isEmpty());
        // The headers map is keyed by lower-case names, while header() also finds a name written
        // in mixed case.
        EXPECT_EQ(response.headers.value("retry-after"), "7");
        EXPECT_EQ(response.header("Retry-After"), QString("7"));
        EXPECT_EQ(response.headers.value("x-mixed-case"), "Value");
    }
}

TEST(CurlTransport, AnswersOutside2xxComeBackWholeWithoutCallingReceive)
{
    // Two lines on purpose: streamed, they would arrive as two pieces, so an empty list of pieces
    // and an unbroken body show that the receiver was bypassed.
    const QByteArray error = "{\"error\":{\"message\":\"Rate limit exceeded\"}}\n{\"more\":1}\n";
    Server server([&](const Server::Request&) { return Server::reply(429, error, {{"Retry-After", "30"}}); });
    Fixture fixture;
    HTTPResponse response;
    EXPECT_TRUE(streamed(fixture.transport, get(server.url()), &response).isEmpty());
    EXPECT_EQ(response.status, 429);
    EXPECT_EQ(response.body, error);
    EXPECT_EQ(response.retryAfter(), 30.0);

    // send and stream must agree on an answer like this, so callers can read the error from the
    // body either way.
    const HTTPResponse sent = fixture.transport.send(get(server.url()));
    EXPECT_EQ(sent.status, 429);
    EXPECT_EQ(sent.body, error);
}

TEST(CurlTransport, SendsTheRequestsHeadersButNeverOneThatWouldBreakIntoAnother)
{
    Server server([](const Server::Request&) { return Server::reply(204, ""); });
    Fixture fixture;
    HTTPRequest request = get(server.url("/h"));
    request.method = "DELETE";
    request.headers.insert("X-Title", "Parleyminder");
    // libcurl takes a custom header with nothing after its colon as an order to leave that header
    // out, so an empty value needs a form of its own to reach the server.
    request.headers.insert("X-Empty", "");
    // Written out as it stands, this value would end its own line and start a second header. The
    // checks below want the whole header dropped, not cut at the line break: neither x-outside nor
    // x-injected may arrive.
    request.headers.insert("X-Outside", "value\r\nX-Injected: 1");
    EXPECT_EQ(fixture.transport.send(request).status, 204);
    // An ASSERT, because first() on an empty list would be undefined behaviour.
    ASSERT_EQ(server.requests().size(), 1);
    const Server::Request received = server.requests().first();
    EXPECT_EQ(received.method, "DELETE");
    EXPECT_EQ(received.headers.value("x-title"), "Parleyminder");
    EXPECT_TRUE(received.headers.contains("x-empty"));
    EXPECT_FALSE(received.headers.contains("x-injected"));
    EXPECT_FALSE(received.headers.contains("x-outside"));
    EXPECT_FALSE(received.headers.contains("x-parleyminder-request"));  // not the gateway's host
}

TEST(CurlTransport, AFailureOfReceiveEndsTheStreamWithThatFailure)
{
    // Not a URLError, so catching exactly this type shows that the receiver's own exception leaves
    // stream unconverted.
    struct Enough : std::runtime_error {
        Enough() : std::runtime_error("enough") {}
    };
    Server server([](const Server::Request&) { return Server::reply(200, "one\ntwo\nthree\n"); });
    Fixture fixture;
    QList<QByteArray> pieces;
    EXPECT_THROW(fixture.transport.stream(get(server.url()),
                                          [&](const QByteArray& piece) {
                                              pieces.append(piece);
                                              // The piece is appended before the throw, so the
                                              // list ends with "two\n". The third line must not be
                                              // delivered any more, even if its bytes have already
                                              // arrived.
                                              if (pieces.size() == 2)
                                                  throw Enough();
                                          }),
                 Enough);
    EXPECT_EQ(pieces, (QList<QByteArray>{"one\n", "two\n"}));
}

TEST(CurlTransport, SendsAFileBodyWithItsLengthAndStreamFailsBeforeSendingAMissingFile)
{
    // Larger than the longest piece. The pattern runs through all 256 byte values, since 7 and 256
    // share no factor, so zeros and line feeds are in it and any handling of the body as text
    // would show.
    QByteArray content(100'000, '\0');
    for (qsizetype index = 0; index < content.size(); ++index)
        content[index] = char(index * 7);
    const QString path = writeFile("body.bin", content);
    // Answers with the number of body bytes it received, which the check on send below compares
    // with the file's size.
    Server server([](const Server::Request& request) { return Server::reply(201, QByteArray::number(request.body.size())); });
    Fixture fixture;
    HTTPRequest upload = get(server.url("/upload"));
    upload.method = "PUT";
    upload.headers.insert("Content-Type", "application/octet-stream");
    upload.body = HTTPRequest::Body::fromFile(path);
    EXPECT_EQ(fixture.transport.send(upload).body, "100000");
    ASSERT_EQ(server.requests().size(), 1);
    const Server::Request received = server.requests().first();
    EXPECT_EQ(received.method, "PUT");
    EXPECT_EQ(received.headers.value("content-length"), "100000");
    // The file's size is known beforehand, so it goes out as Content-Length and the body isn't
    // chunked.
    EXPECT_FALSE(received.headers.contains("transfer-encoding"));
    // libcurl can add "Expect: 100-continue" to an upload by itself and then wait for the server's
    // go-ahead; the transport has to suppress that.
    EXPECT_FALSE(received.headers.contains("expect"));
    EXPECT_EQ(received.body, content);

    // The two calls report a missing file differently: stream throws FileError, send a URLError
    // with fileDoesNotExist. Callers that handle one don't automatically handle the other.
    upload.body = HTTPRequest::Body::fromFile(path + ".missing");
    EXPECT_THROW(streamed(fixture.transport, upload), FileError);
    const URLError sendMissing = failureOf([&] { fixture.transport.send(upload); });
    EXPECT_EQ(sendMissing.code(), URLError::fileDoesNotExist);
    // Still the one request from the upload above: neither failing call got as far as the server.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(CurlTransport, AStalledServerTimesOutAfterTheRequestsIdleTimeout)
{
    // The server takes the request and then stays silent with the connection open, which is why
    // the explanation below says the request was sent but no answer had begun.
    Server server([](const Server::Request&) { return Server::Reply{{Server::stall()}}; });
    Fixture fixture;
    // The steady clock isn't moved by changes to the system time, so the bounds below measure real
    // waiting.
    const auto start = std::chrono::steady_clock::now();
    const URLError error = failureOf([&] { fixture.transport.send(get(server.url("/slow"), 2)); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(error.code(), URLError::timedOut);
    // The limit here is 2 s instead of get()'s default of 10, so ending between 2 and 3 s shows
    // that the request's own value was applied.
    EXPECT_GE(seconds, 2.0);
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(error.localizedDescription(),
              "The request timed out. It happened 2 s into the request to 127.0.0.1, after it was sent and before any "
              "answer. (-1001)");
}

TEST(CurlTransport, ARequestsOwnLimitInAllEndsATransferThatKeepsTrickling)
{
    // Never idle for long, so only the limit in all can end it.
    QList<Server::Step> steps{Server::write(Server::head(200))};
    // 400 pauses of 25 ms keep the answer coming for at least 10 s, with gaps far below the idle
    // limit of 5 s.
    for (int i = 0; i < 400; ++i)
        steps += {Server::write("x\n"), Server::pause(25)};
    Server server([&](const Server::Request&) { return Server::Reply{steps}; });
    Fixture fixture;
    HTTPRequest request = get(server.url("/trickle"), 5);
    // Counts from the start of the transfer whatever arrives, unlike the idle timeout, which only
    // runs out when nothing does.
    request.totalTimeout = 1;
    const auto start = std::chrono::steady_clock::now();
    const URLError error = failureOf([&] { fixture.transport.stream(request, [](const QByteArray&) {}); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(error.code(), URLError::timedOut);
    // libcurl keeps the limit to the millisecond: it has ended such a transfer a tenth of one early.
    EXPECT_GE(seconds, 0.999);
    EXPECT_LT(seconds, 5.0);
}

TEST(CurlTransport, TheHeadOfAnAnswerComesOnceBeforeItsBody)
{
    struct Case {
        const char* name;
        Server::Reply reply;
        int status;
        // None when the answer announces no length, which the receiver of the head must tell apart
        // from a length of 0.
        std::optional<qint64> length;
    };
    // The lengths are those of the bodies: "one\ntwo\n" has 8 bytes and "gone" has 4. The refusal
    // shows that the head is reported outside 2xx too, although such a body isn't passed on in
    // pieces.
    const QList<Case> cases{
        {"a length", Server::reply(200, "one\ntwo\n"), 200, 8},
        {"no length", {{Server::write(Server::head(200)), Server::write("one\ntwo\n")}}, 200, std::nullopt},
        {"an empty body", Server::reply(204, {}), 204, 0},
        {"a refusal", Server::reply(404, "gone"), 404, 4},
    };
    for (const Case& c : cases) {
        Server server([&](const Server::Request&) { return c.reply; });
        Fixture fixture;
        // Both callbacks write to this one list, so it shows the order between them as well as
        // their number.
        QStringList events;
        fixture.transport.stream(
            get(server.url()), [&](const QByteArray& piece) { events.append("piece " + QString::fromLatin1(piece)); },
            [&](int status, std::optional<qint64> length) {
                events.append(QString("head %1 %2").arg(status).arg(length ? QString::number(*length) : "none"));
            });
        ASSERT_FALSE(events.isEmpty()) << c.name;
        EXPECT_EQ(events.first(),
                  QString("head %1 %2").arg(c.status).arg(c.length ? QString::number(*c.length) : "none"))
            << c.name;
        // filter() matches anywhere in an entry. No body above contains "head", so only the head
        // events are counted.
        EXPECT_EQ(events.filter("head").size(), 1) << c.name;
    }
}

TEST(CurlTransport, ADroppedAnswerIsALostConnectionWhileTheAnswerWasComing)
{
    Server server([](const Server::Request&) {
        // The head promises 1000 bytes but only 10 follow before the connection closes, so the
        // answer has begun and can't be completed.
        return Server::Reply{{Server::write(Server::head(200, {}, 1000) + QByteArray(10, 'z'))}};
    });
    Fixture fixture;
    HTTPRequest post = get(server.url("/drop"));
    post.method = "POST";
    // The body is 7 bytes long, which gives the "7 bytes/7 bytes" in the explanation: all of it
    // had been sent before the loss.
    post.body = HTTPRequest::Body::fromData("{\"a\":1}");
    const URLError error = failureOf([&] { streamed(fixture.transport, post); });
    EXPECT_EQ(error.code(), URLError::networkConnectionLost);
    EXPECT_EQ(error.localizedDescription(),
              "The network connection was lost. It happened 0 s into the request to 127.0.0.1, while the answer was "
              "coming. (-1005 · HTTP/1.1 · 7 bytes/7 bytes)");
}

TEST(CurlTransport, ARefusedConnectionCannotConnect)
{
    QUrl closed;
    {
        // The server lives only for this block. Its address is taken while it listens, and once it
        // is destroyed nothing accepts connections on that port.
        Server server([](const Server::Request&) { return Server::reply(200, ""); });
        closed = server.url("/gone");
    }
    Fixture fixture;
    EXPECT_EQ(failureOf([&] { fixture.transport.send(get(closed)); }).code(), URLError::cannotConnectToHost);
}

TEST(CurlTransport, CancellingEndsARunningTransferWithinHalfASecond)
{
    Server server([](const Server::Request&) {
        // The stall keeps the connection open after the first line, so the transfer is still
        // running when the stop is requested.
        return Server::Reply{{Server::write(Server::head(200) + "first\n"), Server::stall()}};
    });
    Fixture fixture;
    std::stop_source source;
    std::optional<URLError> failure;
    QList<QByteArray> pieces;
    std::chrono::steady_clock::time_point ended;
    std::thread task([&] {
        // The token isn't an argument of stream. The scope has to be opened on the thread that
        // runs the transfer and must stay open until stream returns.
        const Cancellation::Scope scope(source.get_token());
        try {
            // With an idle limit of 60 s, no timeout can be what ends the transfer within the time
            // checked below.
            fixture.transport.stream(get(server.url("/long"), 60), [&](const QByteArray& piece) { pieces.append(piece); });
        } catch (const URLError& error) {
            failure = error;
        }
        // Taken on the transfer's own thread right after stream ends, so the time needed to finish
        // and join the thread isn't counted.
        ended = std::chrono::steady_clock::now();
    });
    // Without this wait the stop could come before the transfer has begun, and the test would no
    // longer be about a running one.
    ASSERT_TRUE(server.waitUntilStalled(5000));
    const auto cancelled = std::chrono::steady_clock::now();
    source.request_stop();
    // The thread writes failure, pieces and ended without a lock; joining it first is what makes
    // reading them here free of a data race.
    task.join();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), URLError::cancelled);
    EXPECT_LT(std::chrono::duration<double>(ended - cancelled).count(), 0.5);
    EXPECT_EQ(pieces, QList<QByteArray>{"first\n"});
}

TEST(CurlTransport, ExplainsRefusedCertificatesWithTheirIssuerOrTheDate)
{
    using namespace TestCertificates;
    const Identity ca = authority("Parleyminder Test CA");
    const QString caFile = writePem(ca, "test-ca.pem");
    struct Case {
        const char* name;
        Server::TLS tls;
        bool trustCA;
        int code;
        QString description;  // with %1 for the server's host and port-less host
    };
    // The wording used when no issuer can be blamed, as for the self-signed certificate.
    const QString general = "The secure connection to 127.0.0.1 failed (-1202, TLS -9807). A VPN, proxy, antivirus "
                            "or firewall on this computer or its network may be blocking it: try another network, or "
                            "ask whoever manages this computer or network to allow 127.0.0.1.";
    // The expired case trusts the authority, which leaves the dates as the only reason to refuse.
    // The other two trust nothing extra, and differ in whether the explanation can name an issuer.
    const Case cases[] = {
        {"self-signed", {selfSigned("Lonely Server"), {}}, false, URLError::serverCertificateUntrusted, general},
        {"issued by an unknown authority", {issued("127.0.0.1", ca), {ca}}, false, URLError::serverCertificateUntrusted,
         "The secure connection to 127.0.0.1 failed (-1202, TLS -9807): its certificate was issued by “Parleyminder "
         "Test CA”, which this computer doesn't trust. A VPN, proxy, antivirus or firewall on this computer or its "
         "network may be intercepting it: try another network, or ask whoever manages this computer or network to "
         "allow 127.0.0.1."},
        {"expired", {issued("127.0.0.1", ca, {-30, -1}), {}}, true, URLError::serverCertificateHasBadDate,
         "The secure connection to 127.0.0.1 failed (-1201, TLS -9814): its certificate isn't valid at this computer's "
         "date and time. Check them in the system's date and time settings."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([](const Server::Request&) { return Server::reply(200, "secret"); }, test.tls);
        Fixture fixture(trusting(test.trustCA ? caFile : QString()));
        const URLError error = failureOf([&] { fixture.transport.send(get(server.url())); });
        EXPECT_EQ(error.code(), test.code);
        EXPECT_EQ(error.localizedDescription(), test.description);
        EXPECT_EQ(error.userInfo().recoverySuggestion, std::nullopt);
        // The refusal comes during the handshake, so no request, and none of its headers, has left
        // for the server.
        EXPECT_TRUE(server.requests().isEmpty());
    }

    // The counterpart of the refusals: the same authority, once trusted, and a currently valid
    // certificate let the answer through.
    Server trusted([](const Server::Request&) { return Server::reply(200, "hello"); }, Server::TLS{issued("127.0.0.1", ca), {}});
    Fixture fixture(trusting(caFile));
    EXPECT_EQ(fixture.transport.send(get(trusted.url())).body, "hello");
}

namespace {

// Only the status decides anything here: it is retried if isTransientStatus says so. With no
// Retry-After and no rate limit reported, the failure asks for no wait of its own.
struct GatewayFailure : HTTPFailure {
    int code;
    explicit GatewayFailure(int code) : code(code) {}
    int status() const override { return code; }
    std::optional<double> retryAfter() const override { return std::nullopt; }
    bool isRateLimit() const override { return false; }
    std::optional<double> rateLimitWait() const override { return std::nullopt; }
    bool isTransient() const override { return isTransientStatus(code); }
    QString localizedDescription() const override { return QString::number(code); }
};

// The retrying client as a provider holds it: its retry lines go to lines, its waits to clock.
HTTPClient<GatewayFailure> retryingClient(std::shared_ptr<HTTPTransport> transport, ManualClock& clock,
                                          QStringList& lines)
{
    // The client keeps references to lines and clock, so both have to outlive it.
    return HTTPClient<GatewayFailure>(
        "Parleyminder", std::move(transport), HTTPPacing{}, nullptr,
        [&lines](ActivityEntry::Level, const QString& message, const std::optional<QString>& details) {
            // Message and details are joined into one string, so the tests' checks on a line cover
            // both.
            lines.append(message + details.value_or(QString()));
        },
        [](const HTTPResponse& response) { return GatewayFailure(response.status); },
        [](const GatewayFailure& failure) { return std::make_exception_ptr(failure); },
        [](const QString&) { return std::make_exception_ptr(NotHTTPResponse()); }, clock);
}

} // namespace

TEST(CurlTransport, EveryAttemptToTheGatewayCarriesANewRequestIDAndNoSecretReachesTheLog)
{
    using namespace TestCertificates;
    const QString host = ParleyminderAddresses::address().host();
    const Identity ca = authority("Parleyminder Test CA");
    // Counts requests across attempts: the first gets an empty reply, which closes the connection
    // unanswered, and the second gets the JSON.
    int served = 0;
    Server server(
        [&](const Server::Request&) {
            // The first attempt is cut before any answer.
            return ++served == 1 ? Server::Reply{} : Server::reply(200, "{\"ok\":true}");
        },
        Server::TLS{issued(host, ca, {}, "DNS:" + host), {}});
    NetworkPathWatch watch;
    const int port = ParleyminderAddresses::address().port(443);
    // connectTo sends connections meant for the gateway's host and port to the loopback server.
    // The URL keeps the gateway's name, so the certificate is checked against that name, and the
    // transport treats the request as one to the gateway.
    auto transport = std::make_shared<CurlTransport>(
        CurlTransport::Options{.certificateAuthorities = writePem(ca, "gateway-ca.pem"),
                               .connectTo = {QStringLiteral("%1:%2:127.0.0.1:%3").arg(host).arg(port).arg(server.url().port())}},
        nullptr, &watch);
    ManualClock clock;
    QStringList lines;
    const HTTPClient<GatewayFailure> client = retryingClient(transport, clock, lines);

    // Both secrets, in the query and in the Authorization header, contain the word "secret", which
    // the log is searched for at the end.
    HTTPRequest request = get(ParleyminderAddresses::apiAddress().toString() + "/models?key=sk-query-secret");
    request.headers.insert("Authorization", "Bearer pm-token-secret");
    // The transport must replace this value. It could not pass the check of shape below, as it has
    // a hyphen and letters beyond f.
    request.headers.insert("X-Parleyminder-Request", "caller-chosen");
    // Each attempt calls client.send again with the same request object, so a new ID has to be
    // made per send and not per request.
    EXPECT_EQ(client.withRetries("Listing the account's models", [&] { return client.send(request).body; }),
              "{\"ok\":true}");

    const QList<Server::Request> received = server.requests();
    ASSERT_EQ(received.size(), 2);
    const QRegularExpression shape("^[0-9a-f]{12}$");
    const QByteArray first = received[0].headers.value("x-parleyminder-request");
    const QByteArray second = received[1].headers.value("x-parleyminder-request");
    EXPECT_TRUE(shape.match(QString::fromLatin1(first)).hasMatch()) << first.toStdString();
    EXPECT_TRUE(shape.match(QString::fromLatin1(second)).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
    // The token did reach the server, so its absence from the log isn't due to its never having
    // been used.
    EXPECT_EQ(received[0].headers.value("authorization"), "Bearer pm-token-secret");
    // One failure, one wait: the clock records the 2 s without the test sleeping through them.
    EXPECT_EQ(clock.sleeps(), QList<double>{2});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Listing the account's models failed (The network connection was lost. It happened 0 s "
                                    "into the request to " + host + ", after it was sent and before any answer."))
        << lines[0].toStdString();
    // The line names the ID of the attempt that failed, so a log entry can be matched with that
    // very request.
    EXPECT_TRUE(lines[0].endsWith("request " + QString::fromLatin1(first) + ")); retrying in 2 s")) << lines[0].toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains("secret"));
        EXPECT_FALSE(line.contains("Bearer"));
    }
}

TEST(CurlTransport, TheSharedInstanceStartsThePathHistoryAndServesEveryClient)
{
    // Echoes the User-Agent in the body, so the answer itself shows what the transport sent.
    Server server([](const Server::Request& request) { return Server::reply(200, request.headers.value("user-agent")); });
    const std::shared_ptr<HTTPTransport> transport = CurlTransport::sharedTransport();
    // The shared pointer must lead to the same object as shared(), not to a second transport.
    EXPECT_EQ(transport.get(), &CurlTransport::shared());
    const HTTPResponse response = transport->send(get(server.url()));
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.startsWith("Parleyminder/")) << response.body.toStdString();
    // The path history runs from the first use of the network on.
    EXPECT_FALSE(NetworkPathWatch::shared().states().isEmpty());
}

TEST(CurlTransport, ABrokenHandshakeIsAFailedSecureConnectionThatIsTriedAgain)
{
    struct Case {
        const char* name;
        Server::Reply reply;
    };
    const Case cases[] = {
        {"plain text where TLS was expected", Server::reply(400, "The plain HTTP request was sent to HTTPS port")},
        {"a peer that hangs up in the middle of the handshake", Server::Reply{}},
    };
    const QString explanation = "The secure connection to 127.0.0.1 failed (-1200). A VPN, proxy, antivirus or "
                                "firewall on this computer or its network may be blocking it: try another network, or "
                                "ask whoever manages this computer or network to allow 127.0.0.1.";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Server server = Server::unframed(test.reply);
        QUrl address = server.url("/secure");
        // The server is set up without TLS; changing the scheme makes the client start a handshake
        // that it can't complete.
        address.setScheme("https");
        NetworkPathWatch watch;
        ManualClock clock;
        QStringList lines;
        const HTTPClient<GatewayFailure> client
            = retryingClient(std::make_shared<CurlTransport>(CurlTransport::Options{}, nullptr, &watch), clock, lines);
        const URLError error = failureOf([&] { client.withRetries("Sending", [&] { return client.send(get(address)); }); });
        EXPECT_EQ(error.code(), URLError::secureConnectionFailed);
        EXPECT_EQ(error.localizedDescription(), explanation);
        // No TLS code is known here, which is why the explanation says only "(-1200)", where a
        // refused certificate adds "TLS" and a number.
        EXPECT_EQ(error.userInfo().streamErrorCode, std::nullopt);
        EXPECT_EQ(error.userInfo().recoverySuggestion, std::nullopt);
        // Waits of 2 and 4 s mean three attempts. The failures of the first two are logged, and
        // that of the third is thrown to the caller.
        EXPECT_EQ(clock.sleeps(), (QList<double>{2, 4}));
        EXPECT_EQ(lines, (QStringList{"Sending failed (" + explanation + "); retrying in 2 s",
                                      "Sending failed (" + explanation + "); retrying in 4 s"}));
    }
}

TEST(CurlTransport, AnAnswerThatIsNotHTTPIsNotAnHTTPResponse)
{
    // There is no status line. HTTP/0.9 answers have none either, so bytes like these could pass
    // for a body unless they are refused.
    const QByteArray banner = "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n";
    struct Case {
        const char* name;
        QByteArray redirect;  // the first answer's Location, none when empty
    };
    const Case cases[] = {
        {"at once", {}},
        {"after a redirect", "/elsewhere"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request& request) {
            // In the redirect case the first request gets a valid 302 and only the followed one
            // meets the banner. The 302 already received must not be returned as the answer.
            if (!test.redirect.isEmpty() && request.target != test.redirect)
                return Server::reply(302, "", {{"Location", test.redirect}});
            return Server::Reply{{Server::write(banner)}};
        });
        Fixture fixture;
        EXPECT_THROW(fixture.transport.send(get(server.url())), NotHTTPResponse);
        EXPECT_THROW(streamed(fixture.transport, get(server.url())), NotHTTPResponse);
    }
}

TEST(CurlTransport, AnAddressOfAnotherSchemeIsAnUnsupportedURL)
{
    // Serves only the second case; the first never gets as far as a connection to it.
    Server server([](const Server::Request&) { return Server::reply(302, "", {{"Location", "ftp://127.0.0.1/file"}}); });
    struct Case {
        const char* name;
        QUrl address;
    };
    const Case cases[] = {
        {"asked for", QUrl("ftp://127.0.0.1/file")},
        {"redirected to", server.url("/moved")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Fixture fixture;
        EXPECT_EQ(failureOf([&] { fixture.transport.send(get(test.address)); }).code(), URLError::unsupportedURL);
    }
}

TEST(CurlTransport, ARequestCarryingAnAPIKeyFollowsNoRedirectToAnotherHost)
{
    struct Case {
        const char* name;
        QByteArray keyHeader;  // none when empty
        bool elsewhere;        // the redirect leads to another host, else to another path here
        bool followed;
    };
    // Only a key and another host together stop the redirect. The last two cases take away one of
    // the two conditions each, and the redirect is followed.
    const Case cases[] = {
        {"Anthropic's key to another host", "x-api-key", true, false},
        {"Google's key to another host", "X-Goog-Api-Key", true, false},
        {"no key to another host", {}, true, true},
        {"Anthropic's key to another path of the same host", "x-api-key", false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server other([](const Server::Request&) { return Server::reply(200, "elsewhere"); });
        QUrl otherAddress = other.url("/landing");
        otherAddress.setHost("localhost");
        Server server([&](const Server::Request& request) {
            // Both servers have a /landing with a body of its own, so the body tells which of them
            // answered.
            if (request.target == "/landing")
                return Server::reply(200, "here");
            return Server::reply(302, "moved", {{"Location", test.elsewhere ? otherAddress.toEncoded() : "/landing"}});
        });
        HTTPRequest request = get(server.url("/models"));
        if (!test.keyHeader.isEmpty())
            request.headers.insert(QString::fromLatin1(test.keyHeader), "sk-secret");
        Fixture fixture;
        const HTTPResponse sent = fixture.transport.send(request);
        HTTPResponse streamedResponse;
        const QByteArray pieces = streamed(fixture.transport, request, &streamedResponse).join();
        if (test.followed) {
            EXPECT_EQ(sent.status, 200);
            EXPECT_EQ(sent.body, test.elsewhere ? "elsewhere" : "here");
            EXPECT_EQ(pieces, sent.body);
        } else {
            // A redirect that isn't followed comes back as the answer itself, Location included,
            // and not as an error. Being outside 2xx, it gives the receiver no pieces.
            EXPECT_EQ(sent.status, 302);
            EXPECT_EQ(sent.header("Location"), QString::fromLatin1(otherAddress.toEncoded()));
            EXPECT_EQ(streamedResponse.status, 302);
            EXPECT_TRUE(pieces.isEmpty());
        }
        // The other server is contacted in one case only, without a key and redirected elsewhere.
        // With a key it must see no request at all, which a look at the answer alone couldn't
        // show.
        EXPECT_EQ(other.requests().isEmpty(), !(test.followed && test.elsewhere));
    }
}
