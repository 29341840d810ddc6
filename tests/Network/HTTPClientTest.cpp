/*
 * Runs HTTPClient through retries, waits, cancellation, streaming and poll pauses against a
 * MockTransport with scripted answers and a ManualClock whose recorded sleeps are compared.
 * answerFor turns an Answer into a response or a thrown error, and ProviderFailure reads a failed
 * response back into the facts that steer the retries. makeClient wires the client's callbacks to
 * an Exchange, which collects what the run logged and announced. runRetries then catches the way
 * the call ended, and describe makes it text to compare. Tests that cancel open a
 * Cancellation::Scope before they make the call.
 */
#include "Foundation/Cancellation.h"
#include "Foundation/Clock.h"
#include "Network/HTTPClient.h"
#include "Network/MockTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <variant>

using namespace pm;

namespace {

// The retry rules of the three providers, as their failure types state them.
enum class Rules { anthropic, openRouter, gemini };

// One class plays all three providers: m_rules picks what counts as a rate limit, how long to wait
// and which extra status may be retried.
class ProviderFailure : public HTTPFailure {
public:
    ProviderFailure(Rules rules, const HTTPResponse& response)
        : m_rules(rules)
        , m_status(response.status)
        , m_retryAfter(response.retryAfter())
    {
        // A body that isn't a JSON object parses to an empty one, so the message and the limit
        // source become empty strings and construction doesn't fail.
        const QJsonObject body = QJsonDocument::fromJson(response.body).object();
        setMessage(body.value("message").toString());
        m_limitSource = body.value("limit_source").toString();
    }
    int status() const override { return m_status; }
    std::optional<double> retryAfter() const override { return m_retryAfter; }
    bool isRateLimit() const override
    {
        // 529 is a rate limit under Anthropic's rules alone; there it gets the long wait of 65 s
        // and not the short back-off.
        return m_status == 429 || (m_rules == Rules::anthropic && m_status == 529);
    }
    std::optional<double> rateLimitWait() const override
    {
        // No value means that the pacing's own wait applies. A 429 with Retry-After 90 therefore
        // waits 90 s for Anthropic but 65 s for OpenRouter.
        return m_rules == Rules::anthropic ? m_retryAfter : std::nullopt;
    }
    bool isTransient() const override
    {
        // A 402 passes only with this one limit source: "openrouter_in_flight_budget" is retried,
        // while "credits" ends the call at the first answer.
        return isTransientStatus(m_status)
            || (m_rules == Rules::openRouter && m_status == 402 && m_limitSource == "openrouter_in_flight_budget");
    }
    QString localizedDescription() const override { return QStringLiteral("failure %1").arg(m_status); }

private:
    Rules m_rules;
    int m_status;
    QString m_limitSource;
    std::optional<double> m_retryAfter;
};

// The user-facing error a provider makes of its last failure.
struct FinalError : AppError {
    int status;
    explicit FinalError(int status) : status(status) {}
    QString localizedDescription() const override { return QStringLiteral("final %1").arg(status); }
};

// A type apart from FinalError, so that runRetries can tell an answer that couldn't be read from
// one that reported a failure.
struct InvalidAnswer : AppError {
    QString clause;
    explicit InvalidAnswer(QString clause) : clause(std::move(clause)) {}
    QString localizedDescription() const override { return "Unexpected answer: " + clause; }
};

// One answer of the fake transport: a status with a message, a URL error, or no HTTP at all.
struct Answer {
    int status = 200;
    QString message;
    // No value sends no header, which differs from "0": an Anthropic 429 with "0" is retried after
    // 0 s.
    std::optional<QString> retryAfter;
    QString limitSource;
    int urlError = 0;
    bool notHTTP = false;
};

Answer status(int code, QString message = {}, std::optional<QString> retryAfter = std::nullopt, QString limitSource = {})
{
    return {code, std::move(message), std::move(retryAfter), std::move(limitSource)};
}
// The status of 0 is never sent, because answerFor throws for the URL error before it builds a
// response.
Answer urlError(int code) { return {0, {}, std::nullopt, {}, code}; }
Answer ok() { return status(200, "fine"); }
Answer notHTTP()
{
    Answer answer;
    answer.notHTTP = true;
    return answer;
}

// Called inside the transport's handler, so what it throws reaches the client as a failure of the
// exchange. notHTTP is looked at first, then the URL error; the status and the message matter only
// when neither is set.
HTTPResponse answerFor(const Answer& answer)
{
    if (answer.notHTTP)
        throw NotHTTPResponse();
    if (answer.urlError)
        throw URLError(answer.urlError);
    QJsonObject body{{"message", answer.message}};
    if (!answer.limitSource.isEmpty())
        body.insert("limit_source", answer.limitSource);
    QMap<QString, QString> headers;
    if (answer.retryAfter)
        headers.insert("Retry-After", *answer.retryAfter);
    return MockTransport::response(answer.status, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
}

// The callbacks hold a reference to this, so it must outlive the client; the tests declare it
// first for that reason.
struct Exchange {
    std::shared_ptr<MockTransport> transport;
    ManualClock clock;
    QStringList lines;
    QList<ActivityEntry::Level> levels;
    QList<bool> rateLimitCalls;
};

// run.transport must be set before this call, since it is handed over here. The last three
// callbacks are factories: a ProviderFailure from a response, the final error from the last
// failure, and the error for an unreadable answer from a clause. The latter two return exception
// pointers, leaving the throw to the client.
HTTPClient<ProviderFailure> makeClient(Exchange& run, Rules rules, const QString& provider, HTTPPacing pacing)
{
    return HTTPClient<ProviderFailure>(
        provider, run.transport, pacing, [&run](bool waiting) { run.rateLimitCalls.append(waiting); },
        [&run](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            // The retry warnings must come without details; anything attached to a log line fails
            // the test here.
            EXPECT_EQ(details, std::nullopt);
            run.levels.append(level);
            run.lines.append(message);
        },
        [rules](const HTTPResponse& response) { return ProviderFailure(rules, response); },
        [](const ProviderFailure& failure) { return std::make_exception_ptr(FinalError(failure.status())); },
        [](const QString& clause) { return std::make_exception_ptr(InvalidAnswer(clause)); }, run.clock);
}

HTTPRequest request()
{
    HTTPRequest request;
    request.url = QUrl("https://api.example.com/v1/x");
    // A recognisable token, so that the retry test can search the logged lines for it.
    request.headers.insert("Authorization", "Bearer sk-never-logged");
    return request;
}

// What a withRetries call ended with.
using Outcome = std::variant<QByteArray, FinalError, InvalidAnswer, URLError, CancellationError>;

// The last branch takes whatever the others don't name, today CancellationError alone. A new
// alternative in Outcome needs a branch of its own, or it would read as "cancelled".
QString describe(const Outcome& outcome)
{
    return std::visit([](const auto& value) -> QString {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QByteArray>)
            return "success " + QString::fromUtf8(value);
        else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, FinalError>)
            return QStringLiteral("final %1").arg(value.status);
        else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, URLError>)
            return QStringLiteral("URL error %1").arg(value.code());
        else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, InvalidAnswer>)
            return "invalid " + value.clause;
        else
            return "cancelled";
    }, outcome);
}

// Catches the four errors a call is expected to end with. A ProviderFailure is not among them:
// should withRetries let one out unconverted, it would escape and fail the test.
Outcome runRetries(const HTTPClient<ProviderFailure>& client, const QString& label)
{
    try {
        // The lambda runs anew for each attempt and builds a fresh request, so the transport's
        // count equals the number of attempts.
        return client.withRetries(label, [&] { return client.send(request()).body; });
    } catch (const FinalError& error) {
        return error;
    } catch (const InvalidAnswer& error) {
        return error;
    } catch (const URLError& error) {
        return error;
    } catch (const CancellationError& error) {
        return error;
    }
}

} // namespace

TEST(HTTPClient, RetriesPassingFailuresWithRateLimitWaitsAndBackOff)
{
    struct Case {
        const char* name;
        Rules rules;
        const char* provider;
        // Counts the first try too: 3 attempts leave room for at most two waits.
        int attempts;
        double retryDelay;
        QList<Answer> answers;
        QList<double> sleeps;
        QStringList lines;
        // true as a rate-limit wait begins, false as it ends. An ordinary back-off announces
        // nothing, so its list stays empty.
        QList<bool> rateLimitCalls;
        // Compared as a prefix, because a success is described together with its JSON body.
        const char* outcome;
    };
    const QString limited = "Checking the OpenRouter key hit OpenRouter's rate limit (429 Rate limit exceeded); retrying in 65 s";
    // The back-off doubles from retryDelay, so a delay of 2 gives 2, then 4. A Retry-After can
    // raise it up to 60: 5 makes it 5, and 200 makes it 60. Rate limits wait 65, unless Anthropic
    // names a time, which is cut to 300 when it asks for 1000. Log lines round seconds up, so a
    // sleep of 2.4 reads as 3 s.
    const Case cases[] = {
        {"three OpenRouter rate limits", Rules::openRouter, "OpenRouter", 3, 2,
         {status(429, "Rate limit exceeded"), status(429, "Rate limit exceeded"), status(429, "Rate limit exceeded")},
         {65, 65}, {limited, limited}, {true, false, true, false}, "final 429"},
        {"Anthropic's Retry-After replaces the wait, at most 300 s", Rules::anthropic, "Anthropic", 3, 2,
         {status(429, "Slow down", "1000"), ok()}, {300},
         {"Checking the OpenRouter key hit Anthropic's rate limit (429 Slow down); retrying in 300 s"}, {true, false},
         "success"},
        {"Anthropic's Retry-After of 90", Rules::anthropic, "Anthropic", 3, 2, {status(429, "Slow", "90"), ok()}, {90},
         {"Checking the OpenRouter key hit Anthropic's rate limit (429 Slow); retrying in 90 s"}, {true, false}, "success"},
        {"Anthropic's Retry-After of 0", Rules::anthropic, "Anthropic", 3, 2, {status(429, "Slow", "0"), ok()}, {0},
         {"Checking the OpenRouter key hit Anthropic's rate limit (429 Slow); retrying in 0 s"}, {true, false}, "success"},
        {"Anthropic overloaded", Rules::anthropic, "Anthropic", 3, 2, {status(529, "Overloaded"), ok()}, {65},
         {"Checking the OpenRouter key found Anthropic overloaded (529 Overloaded); retrying in 65 s"}, {true, false},
         "success"},
        {"OpenRouter's Retry-After doesn't change a rate-limit wait", Rules::openRouter, "OpenRouter", 3, 2,
         {status(429, "Rate limit exceeded", "90"), ok()}, {65}, {limited}, {true, false}, "success"},
        {"a 503's Retry-After raises the back-off, at most 60 s", Rules::openRouter, "OpenRouter", 3, 2,
         {status(503, "Service down", "200"), ok()}, {60},
         {"Checking the OpenRouter key failed (503 Service down); retrying in 60 s"}, {}, "success"},
        {"an in-flight budget 402 waits its Retry-After", Rules::openRouter, "OpenRouter", 3, 2,
         {status(402, "Busy", "5", "openrouter_in_flight_budget"), ok()}, {5},
         {"Checking the OpenRouter key failed (402 Busy); retrying in 5 s"}, {}, "success"},
        {"another 402 is final at once", Rules::openRouter, "OpenRouter", 3, 2,
         {status(402, "No credits", "5", "credits")}, {}, {}, {}, "final 402"},
        {"two time-outs, then success", Rules::gemini, "Gemini", 3, 2,
         {urlError(URLError::timedOut), urlError(URLError::timedOut), ok()}, {2, 4},
         {"Checking the OpenRouter key failed (The request timed out.); retrying in 2 s",
          "Checking the OpenRouter key failed (The request timed out.); retrying in 4 s"},
         {}, "success"},
        {"a network error that stays is thrown as it came", Rules::gemini, "Gemini", 3, 2,
         {urlError(URLError::cannotConnectToHost), urlError(URLError::cannotConnectToHost),
          urlError(URLError::cannotConnectToHost)},
         {2, 4},
         {"Checking the OpenRouter key failed (Could not connect to the server.); retrying in 2 s",
          "Checking the OpenRouter key failed (Could not connect to the server.); retrying in 4 s"},
         {}, "URL error -1004"},
        {"a back-off of 2.4 s is logged as 3 s", Rules::gemini, "Gemini", 3, 2.4, {status(500, "Oops"), ok()}, {2.4},
         {"Checking the OpenRouter key failed (500 Oops); retrying in 3 s"}, {}, "success"},
        {"a 400 is not retried", Rules::openRouter, "OpenRouter", 3, 2, {status(400, "Bad")}, {}, {}, {}, "final 400"},
        {"a single attempt is never retried", Rules::openRouter, "OpenRouter", 1, 2, {status(503, "Down")}, {}, {}, {},
         "final 503"},
        {"Gemini's 429 waits the pacing's delay", Rules::gemini, "Gemini", 2, 2,
         {status(429, "Quota", "7"), status(429, "Quota", "7")}, {65},
         {"Checking the OpenRouter key hit Gemini's rate limit (429 Quota); retrying in 65 s"}, {true, false},
         "final 429"},
        {"other URL errors are not retried", Rules::gemini, "Gemini", 3, 2, {urlError(URLError::badURL)}, {}, {}, {},
         "URL error -1000"},
        {"a cancelled exchange is a cancellation", Rules::gemini, "Gemini", 3, 2, {urlError(URLError::cancelled)}, {},
         {}, {}, "cancelled"},
        {"an answer that isn't HTTP is unreadable", Rules::gemini, "Gemini", 3, 2, {notHTTP()}, {}, {},
         {}, "invalid not an HTTP response"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Exchange run;
        // The request's index picks the answer, so a row must list one for each attempt it
        // expects.
        run.transport = std::make_shared<MockTransport>(
            [&](const HTTPRequest&, int index) { return answerFor(test.answers.at(index)); });
        // The rate-limit wait is not set here, so the 65 s in the rows is HTTPPacing's default;
        // changing that default changes the expected sleeps and lines.
        const auto client = makeClient(run, test.rules, test.provider,
                                       {.attempts = test.attempts, .retryDelay = test.retryDelay});
        const QString outcome = describe(runRetries(client, "Checking the OpenRouter key"));
        EXPECT_TRUE(outcome.startsWith(QString::fromUtf8(test.outcome))) << outcome.toStdString();
        EXPECT_EQ(run.clock.sleeps(), test.sleeps);
        EXPECT_EQ(run.lines, test.lines);
        // As many warnings as lines: a retry is never logged at another level.
        EXPECT_EQ(run.levels, QList<ActivityEntry::Level>(test.lines.size(), ActivityEntry::Level::warning));
        EXPECT_EQ(run.rateLimitCalls, test.rateLimitCalls);
        // Shows that the client stopped neither early nor late: a row with one answer, such as the
        // 400, must cause exactly one request.
        EXPECT_EQ(run.transport->count(), test.answers.size());
        for (const QString& line : run.lines)
            EXPECT_FALSE(line.contains("sk-never-logged"));
    }
}

TEST(HTTPClient, ACancelDuringARateLimitWaitEndsTheCallAtOnceWithoutRetry)
{
    Exchange run;
    // Answers 429 without end, so a client that overlooked the cancel would send again and the
    // count would pass 1.
    run.transport = std::make_shared<MockTransport>(
        [](const HTTPRequest&, int) { return answerFor(status(429, "Rate limit exceeded")); });
    std::stop_source source;
    // The token isn't passed to the client; the scope puts it in force for the calls below, so it
    // has to be open before runRetries.
    const Cancellation::Scope scope(source.get_token());
    // Built by hand and not by makeClient, because the rate-limit callback must also request the
    // stop, at the moment between the announcement and the sleep.
    auto client = HTTPClient<ProviderFailure>(
        "OpenRouter", run.transport, HTTPPacing{}, [&](bool waiting) {
            run.rateLimitCalls.append(waiting);
            source.request_stop();  // the user cancels while the wait begins
        },
        [&](ActivityEntry::Level, const QString& message, const std::optional<QString>&) { run.lines.append(message); },
        [](const HTTPResponse& response) { return ProviderFailure(Rules::openRouter, response); },
        [](const ProviderFailure& failure) { return std::make_exception_ptr(FinalError(failure.status())); },
        [](const QString& clause) { return std::make_exception_ptr(InvalidAnswer(clause)); }, run.clock);
    EXPECT_EQ(describe(runRetries(client, "Writing the answer")), "cancelled");
    // The wait was announced but its end wasn't: after a cancel the callback gets no false. No
    // sleep is recorded either, as the stop came before it.
    EXPECT_EQ(run.rateLimitCalls, QList<bool>{true});
    EXPECT_EQ(run.clock.sleeps(), QList<double>{});
    EXPECT_EQ(run.transport->count(), 1);
}

TEST(HTTPClient, ACancelWhileTheAnswerArrivesDropsEvenA2xxAnswer)
{
    Exchange run;
    std::stop_source source;
    const Cancellation::Scope scope(source.get_token());
    run.transport = std::make_shared<MockTransport>([&](const HTTPRequest&, int) {
        // The stop is requested before the answer is returned, so the client holds a good answer
        // and a pending cancel at once. The cancel must win: "cancelled", with no second request
        // and no log line.
        source.request_stop();
        return answerFor(ok());
    });
    const auto client = makeClient(run, Rules::gemini, "Gemini", HTTPPacing{});
    EXPECT_EQ(describe(runRetries(client, "Listing")), "cancelled");
    EXPECT_EQ(run.transport->count(), 1);
    EXPECT_TRUE(run.lines.isEmpty());
}

TEST(HTTPClient, SendAndStreamMakeTheProvidersFailureOfAnAnswerOutside2xx)
{
    Exchange run;
    // The path chooses the answer: /ok gives plain text with 200, and the path of request() gives
    // a 404 whose JSON carries the message.
    run.transport = std::make_shared<MockTransport>([](const HTTPRequest& request, int) {
        return request.url.path() == "/ok" ? MockTransport::response(200, "line 1\nline 2\n")
                                           : answerFor(status(404, "No such model"));
    });
    const auto client = makeClient(run, Rules::openRouter, "OpenRouter", HTTPPacing{});
    HTTPRequest good = request();
    good.url.setPath("/ok");
    EXPECT_EQ(client.send(good).body, "line 1\nline 2\n");
    QByteArray streamed;
    // Pieces are joined before the comparison, so the test doesn't depend on how the body is cut.
    client.stream(good, [&](const QByteArray& piece) { streamed += piece; });
    EXPECT_EQ(streamed, "line 1\nline 2\n");
    // Without withRetries around it, the call throws the ProviderFailure itself and not the
    // FinalError made from it. The FAIL after stream is reached only if nothing was thrown.
    try {
        client.stream(request(), [](const QByteArray&) { FAIL() << "an error body never reaches receive"; });
        FAIL() << "a 404 must fail";
    } catch (const ProviderFailure& failure) {
        EXPECT_EQ(failure.status(), 404);
        EXPECT_EQ(failure.message(), "No such model");
    }
}

// The pause before poll k is the interval times 1.5 to the power k, held at 15 s: from 2 s, k = 4
// gives 10.125, and k = 5 would give 15.1875 but is cut to 15. An interval already above that
// limit is kept, so 20 stays 20. These values are exact in binary, which lets the lists be
// compared with plain equality.
TEST(HTTPClient, PausesBetweenPollsGrowByHalfUpToTheLongestPause)
{
    const std::pair<double, QList<double>> cases[] = {
        {2, {2, 3, 4.5, 6.75, 10.125, 15, 15}},
        {20, {20, 20, 20, 20, 20, 20, 20}},
    };
    for (const auto& [interval, expected] : cases) {
        Exchange run;
        run.transport = std::make_shared<MockTransport>([](const HTTPRequest&, int) { return answerFor(ok()); });
        const auto client = makeClient(run, Rules::gemini, "Gemini", {.pollInterval = interval});
        for (int k = 0; k < expected.size(); ++k)
            client.pause(k);
        EXPECT_EQ(run.clock.sleeps(), expected) << interval;
    }
}
