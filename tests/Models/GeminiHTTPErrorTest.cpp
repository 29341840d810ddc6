#include "Models/GeminiHTTPError.h"
#include "Models/GoogleKeyRejection.h"

#include "Network/MockTransport.h"
#include "Support/QtPrinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace pm;

namespace {

QByteArray googleError(const QByteArray& inside)
{
    return R"({"error":{)" + inside + "}}";
}

} // namespace

TEST(GeminiHTTPError, ReadsMessageWaitAndRefusedKeyFromTheAnswer)
{
    struct Case {
        int status;
        QByteArray body;
        QMap<QString, QString> headers;
        QString message;
        std::optional<double> retryAfter;
        bool invalidKey;
    };
    const QByteArray longText(400, 'x');
    const Case cases[] = {
        {400, googleError(R"("message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT",)"
                          R"("details":[{"reason":"API_KEY_INVALID"}])"),
         {}, "API key not valid. Please pass a valid API key.", std::nullopt, true},
        {400, googleError(R"("message":"Bad","details":[{"reason":"API_KEY_INVALID"}])"), {}, "Bad", std::nullopt, true},
        {400, googleError(R"("message":"Bad","details":[{"reason":"API_KEY_INVALID"},3])"), {}, "Bad", std::nullopt, false},
        {400, googleError(R"("message":"API key not valid")"), {}, "API key not valid", std::nullopt, true},
        {400, googleError(R"("message":"api key not valid")"), {}, "api key not valid", std::nullopt, false},
        {401, "", {}, "unauthorized", std::nullopt, true},
        {403, googleError(R"("message":"Permission denied","status":"PERMISSION_DENIED")"), {}, "Permission denied",
         std::nullopt, true},
        {403, googleError(R"("message":"Forbidden","status":"FORBIDDEN")"), {}, "Forbidden", std::nullopt, false},
        {400, googleError(R"("message":"Audio format not supported")"), {}, "Audio format not supported", std::nullopt,
         false},
        {400, googleError(R"("message":"  spaced")"), {}, "  spaced", std::nullopt, false},
        {503, googleError(R"("message":"Busy","details":[{"@type":"x"},{"retryDelay":"5.5s"}])"), {}, "Busy", 5.5, false},
        {503, googleError(R"("message":"Busy","details":[{"retryDelay":"soon"}])"), {{"retry-after", "120"}}, "Busy", 120,
         false},
        {503, googleError(R"("message":"Busy")"), {{"retry-after", "120"}}, "Busy", 120, false},
        {503, googleError(R"("message":"Busy")"), {{"retry-after", "Wed, 21 Oct 2026 07:28:00 GMT"}}, "Busy",
         std::nullopt, false},
        {502, "<html><body>Bad Gateway</body></html>", {}, "bad gateway", std::nullopt, false},
        {500, "  plain words\n", {}, "plain words", std::nullopt, false},
        {500, longText, {}, QString(300, 'x'), std::nullopt, false},
        {401, R"([{"error":{"message":"API key not valid"}}])", {}, R"([{"error":{"message":"API key not valid"}}])",
         std::nullopt, true},
        {400, R"([{"error":{"message":"API key not valid"}}])", {}, R"([{"error":{"message":"API key not valid"}}])",
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        const GeminiHTTPError error(MockTransport::response(c.status, c.body, c.headers));
        SCOPED_TRACE(c.body.left(80).constData());
        EXPECT_EQ(error.status(), c.status);
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.retryAfter(), c.retryAfter);
        EXPECT_EQ(error.isInvalidKey(), c.invalidKey);
    }
}

TEST(GeminiHTTPError, OnlyTooManyRequestsIsARateLimitAndItsWaitIsThePacings)
{
    struct Case {
        int status;
        bool rateLimit;
        bool transient;
    };
    const Case cases[] = {{429, true, true}, {408, false, true}, {500, false, true}, {503, false, true},
                          {400, false, false}, {404, false, false}, {529, false, true}};
    for (const Case& c : cases) {
        const GeminiHTTPError error(MockTransport::response(c.status, googleError(R"("details":[{"retryDelay":"30s"}])")));
        EXPECT_EQ(error.isRateLimit(), c.rateLimit) << c.status;
        EXPECT_EQ(error.isTransient(), c.transient) << c.status;
        EXPECT_EQ(error.rateLimitWait(), std::nullopt) << c.status;
    }
}

TEST(GoogleKeyRejection, FirstRuleThatHoldsDecides)
{
    const QJsonObject withReason{{"details", QJsonArray{QJsonObject{{"reason", "API_KEY_INVALID"}}}}};
    const QJsonObject denied{{"status", "PERMISSION_DENIED"}};
    EXPECT_TRUE(GoogleKeyRejection::matches(401, std::nullopt));
    EXPECT_FALSE(GoogleKeyRejection::matches(403, std::nullopt));
    EXPECT_TRUE(GoogleKeyRejection::matches(403, denied));
    EXPECT_FALSE(GoogleKeyRejection::matches(400, denied));
    EXPECT_TRUE(GoogleKeyRejection::matches(500, withReason));
    EXPECT_FALSE(GoogleKeyRejection::matches(400, QJsonObject{{"message", 3}}));
}
