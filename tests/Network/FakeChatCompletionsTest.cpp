// The scripted chat transport: which reply each request gets, what send and stream make of it,
// and how a failing receiver or a broken stream ends the delivery.

#include "Network/FakeChatCompletions.h"

#include "Support/QtPrinters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace pm {
namespace {

using Reply = FakeChatCompletions::Reply;

// Its text is what the rows look for in ScriptedDelivery::error, telling the script's own failure
// from the receiver's.
struct ScriptedBreak : std::runtime_error {
    ScriptedBreak() : std::runtime_error("broken") {}
};

// The number goes into the query, so requests made with different numbers compare unequal and the
// fake's record can be checked for order as well as length.
HTTPRequest numberedRequest(int n)
{
    HTTPRequest request;
    request.method = QStringLiteral("POST");
    // The .invalid domain is reserved and never resolves, so such a request could not reach a real
    // host.
    request.url = QUrl(QStringLiteral("https://example.invalid/chat/completions?n=%1").arg(n));
    return request;
}

HTTPResponse scriptedStatus(int code, QByteArray body = {})
{
    return {code, {{QStringLiteral("content-type"), QStringLiteral("application/json")}}, std::move(body)};
}

// What one call gave: the pieces received, the response or the error's message.
struct ScriptedDelivery {
    QList<QByteArray> received;
    std::optional<HTTPResponse> response;
    QString error;
};

enum class ScriptedCall { send, stream, streamFailingOnFirstPiece };

// Turns the end of one call into data, so that success and failure are compared alike. A throw
// leaves response empty, because its assignment never happens, but keeps the pieces received
// before it; a success leaves error empty.
ScriptedDelivery deliverScripted(FakeChatCompletions& fake, ScriptedCall call, int n)
{
    ScriptedDelivery delivery;
    try {
        if (call == ScriptedCall::send) {
            delivery.response = fake.send(numberedRequest(n));
        } else {
            const bool failing = call == ScriptedCall::streamFailingOnFirstPiece;
            delivery.response = fake.stream(numberedRequest(n), [&](const QByteArray& piece) {
                // Recorded before the throw, which is why the failing-receiver row expects "ab"
                // and not an empty list; "cd" never arrives.
                delivery.received.append(piece);
                if (failing)
                    throw std::logic_error("receiver");
            });
        }
    } catch (const std::exception& error) {
        delivery.error = QString::fromUtf8(error.what());
    }
    return delivery;
}

TEST(FakeChatCompletions, AnswersEachRequestByItsPlaceInTheScript)
{
    const QList<QByteArray> abcd{"ab", "cd"};
    const Reply twoPieces = Reply::stream(abcd);
    const Reply broken = Reply::streamThenFail(abcd, std::make_exception_ptr(ScriptedBreak()));
    // calls and expected must be equally long, since the loop reads both at the same index. The
    // inner braces follow ScriptedDelivery: pieces, response, error.
    const struct Case {
        const char* name;
        QList<Reply> script;
        QList<ScriptedCall> calls;
        QList<ScriptedDelivery> expected;  // one per call
    } cases[] = {
        {"one stream answers every request alike",
         {twoPieces},
         {ScriptedCall::stream, ScriptedCall::stream, ScriptedCall::stream},
         {{abcd, HTTPResponse{200, {}, {}}, {}},
          {abcd, HTTPResponse{200, {}, {}}, {}},
          {abcd, HTTPResponse{200, {}, {}}, {}}}},
        {"a 429, then the stream for the retry and every request after it",
         {Reply::response(scriptedStatus(429)), twoPieces},
         {ScriptedCall::stream, ScriptedCall::stream, ScriptedCall::stream},
         {{{}, scriptedStatus(429), {}}, {abcd, HTTPResponse{200, {}, {}}, {}}, {abcd, HTTPResponse{200, {}, {}}, {}}}},
        {"send joins a stream's pieces under status 200",
         {twoPieces},
         {ScriptedCall::send},
         {{{}, HTTPResponse{200, {}, "abcd"}, {}}}},
        {"a 200 response given whole never reaches the receiver",
         {Reply::response(scriptedStatus(200, "{\"data\":[]}"))},
         {ScriptedCall::stream},
         {{{}, scriptedStatus(200, "{\"data\":[]}"), {}}}},
        {"a broken stream delivers its pieces, then fails",
         {broken},
         {ScriptedCall::stream},
         {{abcd, std::nullopt, "broken"}}},
        {"a broken stream fails at once through send",
         {broken},
         {ScriptedCall::send},
         {{{}, std::nullopt, "broken"}}},
        {"a failing receiver stops the delivery with its own error",
         {broken},
         {ScriptedCall::streamFailingOnFirstPiece},
         {{{"ab"}, std::nullopt, "receiver"}}},
        {"an empty stream sends an empty body",
         {Reply::stream({})},
         {ScriptedCall::send, ScriptedCall::stream},
         {{{}, HTTPResponse{200, {}, {}}, {}}, {{}, HTTPResponse{200, {}, {}}, {}}}},
    };
    for (const Case& c : cases) {
        // A new fake for each row starts again at the script's first reply. With the script {429,
        // stream} and three calls, call 0 gets the 429, call 1 the stream, and call 2, past the
        // end, the last reply once more.
        FakeChatCompletions fake(c.script);
        for (qsizetype i = 0; i < c.calls.size(); ++i) {
            const ScriptedDelivery got = deliverScripted(fake, c.calls.at(i), int(i));
            const ScriptedDelivery& want = c.expected.at(i);
            EXPECT_EQ(got.received, want.received) << c.name << ", call " << i;
            EXPECT_EQ(got.response, want.response) << c.name << ", call " << i;
            EXPECT_EQ(got.error, want.error) << c.name << ", call " << i;
        }
        // Every request is recorded in order, the failed ones too.
        QList<HTTPRequest> expected;
        // Rebuilt from the same numbers the calls above used, so a missing, doubled or swapped
        // request shows as a difference.
        for (qsizetype i = 0; i < c.calls.size(); ++i)
            expected.append(numberedRequest(int(i)));
        EXPECT_EQ(fake.requests(), expected) << c.name;
    }
}

TEST(FakeChatCompletions, ConcurrentRequestsNeverShareAPlace)
{
    // Eight replies with bodies "0" to "7" meet eight threads: if two calls took the same place,
    // one body would turn up twice and another be missing.
    QList<Reply> script;
    for (int i = 0; i < 8; ++i)
        script.append(Reply::response(scriptedStatus(200, QByteArray::number(i))));
    FakeChatCompletions fake(script);
    std::mutex lock;
    QList<QByteArray> bodies;
    {
        // A jthread joins when destroyed, so the end of this block waits for the callers, and
        // bodies can then be read without the lock.
        std::vector<std::jthread> callers;
        for (int i = 0; i < 8; ++i) {
            // i is copied because the loop changes it while the threads run; the rest is captured
            // by reference and outlives them.
            callers.emplace_back([&, i] {
                const HTTPResponse response = fake.send(numberedRequest(i));
                // Taken after send has returned, so the lock guards bodies without putting the
                // calls under test in a line.
                const std::lock_guard hold(lock);
                bodies.append(response.body);
            });
        }
    }
    // Threads finish in no fixed order, so the bodies are sorted before the comparison.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, QList<QByteArray>({"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(fake.requests().size(), 8);
}

// Both mistakes are reported on construction, before a request is made: a script with no reply to
// give, and a stream meant to fail with no exception to throw.
TEST(FakeChatCompletions, AScriptWithoutRepliesIsAFaultOfTheCheck)
{
    EXPECT_THROW(FakeChatCompletions({}), std::logic_error);
    EXPECT_THROW(Reply::streamThenFail({"a"}, nullptr), std::logic_error);
}

} // namespace
} // namespace pm
