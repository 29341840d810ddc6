/*
 * Builds canned HTTP responses and hands them out through a handler given to MockTransport, which
 * picks one by comparing the request's method and path. Most answers are fixed JSON filled from
 * the constants below; the account, the checkout session and the referral flag come from the
 * caller's Answers. The confirmation route is the one that looks into the request's body, through
 * bodyObject(). Values go into the JSON text unescaped, so a constant or message with a quote or
 * backslash would break the document.
 */
#include "SelfTests/Catalog/FakeGateway.h"

#include "Foundation/DecodingError.h"
#include "Models/ParleyminderGateway.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace pm {

namespace {

// The status is used twice, as the HTTP status and as the "code" in the body, so the two can't
// disagree. The message is filled in last, so a percent sign in it isn't taken for a placeholder.
HTTPResponse failure(int status, const QString& message)
{
    return MockTransport::response(
        status, QStringLiteral(R"({"error":{"code":%1,"message":"%2"}})").arg(status).arg(message).toUtf8());
}

HTTPResponse confirmation(const HTTPRequest& request)
{
    // A body that is absent or no object becomes an empty object, whose "code" is undefined and
    // matches neither constant, so it ends in the 410 below. A code sent as a JSON number doesn't
    // match either, since the constants are strings.
    const QJsonValue code = FakeGateway::bodyObject(request).value_or(QJsonObject()).value(QStringLiteral("code"));
    if (code == FakeGateway::kRightCode) {
        return FakeGateway::json(QStringLiteral(R"({"status":"signed-in","token":"%1","account":"acc","email":"%2"})")
                                     .arg(FakeGateway::kToken, FakeGateway::kEmail)
                                     .toUtf8());
    }
    // The comparison is with what digits() makes of the constant, not with the constant and its
    // blank, so a request has to carry the code in that form to get the 403.
    if (code == ParleyminderGateway::digits(FakeGateway::kWrongCode)) {
        return MockTransport::response(
            403, R"({"error":{"code":403,"message":"That code isn't right."},"attemptsLeft":4})");
    }
    return failure(410, QStringLiteral("This sign-in is over."));
}

} // namespace

const QString FakeGateway::kToken = QStringLiteral("tk.ab.1234");
const QString FakeGateway::kEmail = QStringLiteral("a@b.cd");
const QString FakeGateway::kSecret = QStringLiteral("s9");
const QString FakeGateway::kRightCode = QStringLiteral("246810");
const QString FakeGateway::kWrongCode = QStringLiteral("135 791");
const QString FakeGateway::kSession = QStringLiteral("cs_1");
const QString FakeGateway::kPaymentPage = QStringLiteral("https://checkout.stripe.com/c/pay/cs_1");

const QByteArray& FakeGateway::speechTable()
{
    static const QByteArray table = R"({"currency":"EUR","models":{"microsoft/mai-transcribe-2":)"
                                    R"({"speakers":true,"timestamps":"word","pricePerHour":0.28}}})";
    return table;
}

std::optional<QJsonObject> FakeGateway::bodyObject(const HTTPRequest& request)
{
    // The kind is tested before the data is read, and a body of another kind counts as no object.
    if (!request.body || request.body->kind != HTTPRequest::Body::Kind::data)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body->data, &error);
    // Broken JSON throws, while well-formed JSON that is an array gives none, so a caller can tell
    // the two apart.
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(error.errorString());
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

const QUrl& FakeGateway::base()
{
    static const QUrl url(QStringLiteral("https://parleyminder.test"));
    return url;
}

HTTPResponse FakeGateway::json(const QByteArray& object)
{
    return MockTransport::response(200, object);
}

std::shared_ptr<MockTransport> FakeGateway::transport(Answers answers)
{
    // The answers move into the handler and live as long as it does; whatever their functions
    // capture by reference must last as long as requests are made.
    return std::make_shared<MockTransport>([answers = std::move(answers)](const HTTPRequest& request, int) {
        // Only the path counts: host and query are ignored, and the comparison is case-sensitive.
        const QString route = request.method + QLatin1Char(' ') + request.url.path();
        if (route == QStringLiteral("POST /auth/start")) {
            return json(QStringLiteral(R"({"pending":"p1","secret":"%1","interval":3,"expires":"2026-10-04T15:00:00.000Z"})")
                            .arg(kSecret)
                            .toUtf8());
        }
        if (route == QStringLiteral("POST /auth/confirm"))
            return confirmation(request);
        // There is no default here as there is for the session: calling an empty std::function
        // throws std::bad_function_call, so a section that asks for the account must set this one.
        if (route == QStringLiteral("GET /v1/account"))
            return answers.account();
        if (route == QStringLiteral("POST /v1/checkout")) {
            // Asked anew for each checkout, so a section can give a different session each time;
            // the page's URL stays the same.
            const QString session = answers.session ? answers.session() : kSession;
            return json(QStringLiteral(R"({"url":"%1","session":"%2","pack":25})").arg(kPaymentPage, session).toUtf8());
        }
        if (route == QStringLiteral("POST /v1/signout"))
            return failure(401, QStringLiteral("No valid Parleyminder account token came with the request."));
        // The flag is inserted without quotes, which makes it a JSON boolean and not a string.
        if (route == QStringLiteral("GET /v1/offer")) {
            return json(QStringLiteral(R"({"currency":"EUR","grant":{"euros":0.2,"days":30,"available":true},)"
                                       R"("referral":{"euros":1,"days":30,"perYear":10,"available":%1}})")
                            .arg(answers.referralOffered ? QStringLiteral("true") : QStringLiteral("false"))
                            .toUtf8());
        }
        if (route == QStringLiteral("POST /v1/invitation"))
            return json(QStringLiteral(R"({"sent":true,"email":"%1"})").arg(kEmail).toUtf8());
        return failure(404, QStringLiteral("Not found"));
    });
}

} // namespace pm
