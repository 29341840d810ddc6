/*
 * Checks header look-up, the reading of Retry-After and the default stream of a transport, using
 * MockTransport, whose handler makes or refuses each answer. The stream tests follow a body from
 * the handler either to the receiver or back to the caller, and the last test covers the mock's
 * own index and record of requests.
 */
#include "Network/MockTransport.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

HTTPRequest get(const char* address)
{
    HTTPRequest request;
    request.url = QUrl(QString::fromUtf8(address));
    return request;
}

} // namespace

TEST(HTTPResponse, FindsHeadersByAnyCaseOfTheirNameButOnlyWhenStoredLowerCase)
{
    // MockTransport::response stores header names in lower case, and header() lowers the name it
    // is asked for.
    HTTPResponse response = MockTransport::response(429, {}, {{"Retry-After", "30"}});
    EXPECT_EQ(response.headers.keys(), QStringList{"retry-after"});
    for (const char* name : {"Retry-After", "retry-after", "RETRY-after"})
        EXPECT_EQ(response.header(QString::fromUtf8(name)), QString("30")) << name;
    EXPECT_EQ(response.retryAfter(), 30.0);

    // Filled without that step, the header isn't found even by its exact spelling, so code that
    // inserts headers itself must use lower case.
    HTTPResponse handBuilt;
    handBuilt.headers.insert("Retry-After", "30");
    EXPECT_EQ(handBuilt.header("Retry-After"), std::nullopt);

    // The whole text must be a number: a leading space, a date or an empty value gives no wait at
    // all.
    const std::pair<const char*, std::optional<double>> values[] = {
        {"2.5", 2.5}, {" 30", std::nullopt}, {"Wed, 21 Oct 2026 07:28:00 GMT", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, seconds] : values)
        EXPECT_EQ(MockTransport::response(503, {}, {{"retry-after", text}}).retryAfter(), seconds) << text;
}

TEST(HTTPTransport, DefaultStreamHandsA2xxBodyOverOnceEvenWhenEmptyAndReturnsOtherAnswersWhole)
{
    struct Case {
        int status;
        QByteArray body;
        QList<QByteArray> pieces;
        QByteArray returnedBody;
    };
    // A 2xx body goes to the receiver and comes back empty in the response; 204 still hands over
    // one empty piece. Other statuses give no piece and return the body whole.
    const Case cases[] = {
        {200, "a\nb", {"a\nb"}, ""},
        {204, "", {""}, ""},
        {429, "{\"error\":\"slow down\"}", {}, "{\"error\":\"slow down\"}"},
        {500, "", {}, ""},
    };
    for (const Case& test : cases) {
        MockTransport transport([&](const HTTPRequest&, int) {
            return MockTransport::response(test.status, test.body, {{"X-Kind", "k"}});
        });
        QList<QByteArray> pieces;
        const HTTPResponse response =
            transport.stream(get("https://example.com/s"), [&](const QByteArray& piece) { pieces.append(piece); });
        EXPECT_EQ(pieces, test.pieces) << test.status;
        EXPECT_EQ(response.status, test.status);
        EXPECT_EQ(response.body, test.returnedBody);
        EXPECT_EQ(response.header("x-kind"), QString("k"));
    }
}

TEST(HTTPTransport, DefaultStreamFailsWithTheFailureOfReceiveOrOfSend)
{
    struct Refused : std::runtime_error {
        Refused() : std::runtime_error("refused") {}
    };
    MockTransport answering([](const HTTPRequest&, int) { return MockTransport::response(200, "x"); });
    EXPECT_THROW(answering.stream(get("https://example.com"), [](const QByteArray&) { throw Refused(); }), Refused);

    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and not fit the handler.
    MockTransport failing([](const HTTPRequest&, int) -> HTTPResponse { throw Refused(); });
    int calls = 0;
    EXPECT_THROW(failing.stream(get("https://example.com"), [&](const QByteArray&) { ++calls; }), Refused);
    // send failed before there was a body, so the receiver must not have been called.
    EXPECT_EQ(calls, 0);
}

TEST(MockTransport, GivesTheHandlerEachRequestWithItsIndexAndRecordsThem)
{
    MockTransport transport([](const HTTPRequest& request, int index) {
        return MockTransport::response(200, request.url.path().toUtf8() + "#" + QByteArray::number(index));
    });
    EXPECT_EQ(transport.send(get("https://example.com/one")).body, "/one#0");
    EXPECT_EQ(transport.send(get("https://example.com/two")).body, "/two#1");
    // ASSERT ends the test on a wrong count, before at(1) could read past a short list.
    ASSERT_EQ(transport.count(), 2);
    EXPECT_EQ(transport.requests().at(1).url.path(), "/two");
}
