/*
 * Plays a queue of two statuses and one failure through the canned transport and checks that they
 * come out in the order they went in. It then checks the answer of an emptied queue and the record
 * of sent requests.
 */
#include "SelfTests/Usage/CannedTransport.h"

#include "Foundation/URLError.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

HTTPRequest request(const char* path)
{
    HTTPRequest made;
    made.url = QUrl(QStringLiteral("https://example.invalid/") + QString::fromUtf8(path));
    return made;
}

TEST(CannedTransportTest, HandsOutItsAnswersInOrderThenAccepts)
{
    CannedTransport transport;
    transport.answer(500);
    transport.fail(std::make_exception_ptr(URLError(URLError::notConnectedToInternet)));
    transport.answer(400);
    const HTTPResponse first = transport.send(request("a"));
    EXPECT_EQ(first.status, 500);
    EXPECT_EQ(first.body, QByteArray(CannedTransport::kBody));
    EXPECT_THROW(transport.send(request("b")), URLError);
    EXPECT_EQ(transport.send(request("c")).status, 400);
    // The three queued answers are used up, so this fourth send gets the default: 202 with an
    // empty body.
    const HTTPResponse unqueued = transport.send(request("d"));
    EXPECT_EQ(unqueued.status, 202);
    EXPECT_TRUE(unqueued.body.isEmpty());
    QStringList paths;
    for (const HTTPRequest& each : transport.sent())
        paths.append(each.url.path());
    // "/b" is listed although its send threw: a failed request counts as sent.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d")}));
}

} // namespace
} // namespace pm
