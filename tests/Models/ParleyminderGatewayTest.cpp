/*
 * Runs the gateway client against canned answers and checks both directions: the request each
 * operation sends, and the value or error it makes of the reply. Most tests build an Answering,
 * which joins a gateway to a mock transport that records requests, and turn the result into text
 * with outcome so that errors can be compared by their description. Confirming a sign-in has its
 * own rules for unsuccessful statuses, so it is tested apart from the other operations. The last
 * test replaces the mock with a curl transport and a local server.
 */
#include "Models/ParleyminderGateway.h"

#include "Foundation/URLError.h"
#include "Network/CurlTransport.h"
#include "Network/MockTransport.h"
#include "Network/NetworkPathWatch.h"

#include "Support/LoopbackServer.h"
#include "Support/QtPrinters.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pm;
using Gateway = ParleyminderGateway;
using Failure = ParleyminderGateway::Failure;
using Confirmation = ParleyminderGateway::SignInConfirmation;

namespace pm {

// Lets GoogleTest print a readable value when a comparison fails. It is found by
// argument-dependent lookup, so it has to be in namespace pm, where the type lives, and not in the
// unnamed namespace below.
inline void PrintTo(const Confirmation& c, std::ostream* out)
{
    *out << "{kind " << int(c.kind) << ", " << c.token.toStdString() << ", " << c.account.toStdString() << ", "
         << c.email.toStdString() << ", " << c.attemptsLeft << "}";
}

} // namespace pm

namespace {

// Has a path of its own, so the tests can tell that operations add to the base address and don't
// replace its path: "auth/start" must arrive as "/base/auth/start".
const QUrl kBase("https://gateway.test/base/");
const Gateway::PendingSignIn kPending{"p-1", "s-1"};

// A gateway whose every answer is this one; the transport keeps what was sent.
struct Answering {
    // Declared before gateway because members are initialized in that order and the gateway's
    // constructor is given this pointer. Sharing it lets a test inspect the requests after the
    // call.
    std::shared_ptr<MockTransport> transport;
    Gateway gateway;

    // The handler captures status and body by value, since it runs later, when the gateway sends
    // something.
    Answering(int status, const QByteArray& body)
        : transport(std::make_shared<MockTransport>(
              [status, body](const HTTPRequest&, int) { return MockTransport::response(status, body); }))
        , gateway(kBase, transport)
    {
    }

    // The first request sent. If there was none, this is a default HTTPRequest, so the comparisons
    // fail without an out-of-range access.
    HTTPRequest request() const { return transport->requests().value(0); }
};

// Text that isn't a JSON object gives an empty object, which then differs from the expected body.
QJsonObject parsedObject(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// What an operation ended with: "ok", or the description of what it threw.
template <typename Operation>
QString outcome(const Operation& operation)
{
    // Only AppError is turned into text. An exception of another type leaves the helper and fails
    // the test by itself.
    try {
        operation();
        return "ok";
    } catch (const AppError& error) {
        return error.localizedDescription();
    }
}

// Other tests alter this text by replacing pieces of it, such as the date, 12.5 or the usage line.
// QByteArray::replace does nothing when it finds no match, so a change in spelling or spacing here
// must be repeated there, or those tests run on the unaltered account. The grant and the purchase
// have different keys so that holdsPurchase can be tried on both.
const QByteArray kAccount = R"({"id":"acc-1","email":"a@example.com","currency":"EUR","balance":12.5,"held":0.5,
    "available":12,"grants":0.2,"nextExpiry":"2026-11-03T10:00:00Z","referralLink":"https://x/r/1","lastPack":10,
    "entries":[{"kind":"grant","amount":0.2,"key":"stripe:cs_1"},{"kind":"purchase","amount":10,"key":"stripe:cs_2"},
    {"kind":"usage","amount":-0.3}]})";

} // namespace

// Signing in and asking for the offer send no Authorization header; the operations that take a
// token send it as a bearer token. An empty referral is left out of the body instead of being sent
// as an empty text.
TEST(ParleyminderGateway, EachOperationSendsItsMethodPathTokenAndBody)
{
    struct Case {
        const char* what;
        std::function<void(const Gateway&)> call;
        QByteArray answer;
        QString method;
        QString path;
        // Empty means the header must be absent, which is not the same as "Bearer " with nothing
        // after it, the result of an empty token.
        std::optional<QString> authorization;
        // Empty means the request has no body, and then no Content-Type either. Signing out and
        // sending an invitation are POST requests of this kind.
        std::optional<QJsonObject> body;
    };
    // The confirmation code is reduced to its digits before sending: "123 456" goes out as
    // "123456". Full-width digits leave nothing, and the request is still sent, with an empty
    // code.
    const Case cases[] = {
        {"start", [](const Gateway& g) { g.startSignIn("a@example.com", "studio", std::nullopt); },
         R"({"pending":"p","secret":"s"})", "POST", "/base/auth/start", std::nullopt,
         QJsonObject{{"email", "a@example.com"}, {"label", "studio"}}},
        {"start, empty referral", [](const Gateway& g) { g.startSignIn("a@example.com", "studio", QString("")); },
         R"({"pending":"p","secret":"s"})", "POST", "/base/auth/start", std::nullopt,
         QJsonObject{{"email", "a@example.com"}, {"label", "studio"}}},
        {"start, referral", [](const Gateway& g) { g.startSignIn("a@example.com", "studio", QString("r-7")); },
         R"({"pending":"p","secret":"s"})", "POST", "/base/auth/start", std::nullopt,
         QJsonObject{{"email", "a@example.com"}, {"label", "studio"}, {"referral", "r-7"}}},
        {"confirm", [](const Gateway& g) { g.confirmSignIn(kPending, "123 456"); },
         R"({"status":"signed-in","token":"t","account":"a"})", "POST", "/base/auth/confirm", std::nullopt,
         QJsonObject{{"pending", "p-1"}, {"secret", "s-1"}, {"code", "123456"}}},
        {"confirm, full-width digits", [](const Gateway& g) { g.confirmSignIn(kPending, "１２３"); },
         R"({"status":"signed-in","token":"t","account":"a"})", "POST", "/base/auth/confirm", std::nullopt,
         QJsonObject{{"pending", "p-1"}, {"secret", "s-1"}, {"code", ""}}},
        {"account", [](const Gateway& g) { g.account("tok"); }, kAccount, "GET", "/base/v1/account", "Bearer tok",
         std::nullopt},
        {"checkout", [](const Gateway& g) { g.checkout("tok", 25); }, R"({"url":"https://pay.example/c"})", "POST",
         "/base/v1/checkout", "Bearer tok", QJsonObject{{"pack", 25}}},
        {"sign out", [](const Gateway& g) { g.signOut("tok"); }, "", "POST", "/base/v1/signout", "Bearer tok",
         std::nullopt},
        {"sign out, empty token", [](const Gateway& g) { g.signOut(""); }, "", "POST", "/base/v1/signout", "Bearer ",
         std::nullopt},
        {"offer", [](const Gateway& g) { g.offer(); },
         R"({"grant":{"available":true},"referral":{"available":false}})", "GET", "/base/v1/offer", std::nullopt,
         std::nullopt},
        {"invitation", [](const Gateway& g) { g.sendInvitation("tok"); }, R"({"email":"friend@example.com"})", "POST",
         "/base/v1/invitation", "Bearer tok", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so the first recorded request is the one this case made.
        const Answering answering(200, c.answer);
        c.call(answering.gateway);
        const HTTPRequest request = answering.request();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.url.host(), "gateway.test");
        EXPECT_EQ(request.url.path(), c.path);
        EXPECT_EQ(request.timeout, 30);
        EXPECT_EQ(request.headers.value("Accept"), "application/json");
        // Asks contains first, because value alone returns an empty text both for a missing header
        // and for an empty one.
        EXPECT_EQ(request.headers.contains("Authorization") ? std::optional(request.headers.value("Authorization"))
                                                            : std::nullopt,
                  c.authorization);
        EXPECT_EQ(request.body ? std::optional(parsedObject(request.body->data)) : std::nullopt, c.body);
        EXPECT_EQ(request.headers.value("Content-Type"), c.body ? "application/json" : "");
    }
}

// Digits of other scripts are dropped, not converted, though Unicode classes them as digits too:
// "٣4a5" gives "45". The result stays text, so a leading zero survives, as in "09".
TEST(ParleyminderGateway, DigitsKeepOnlyASCIIDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"123 456", "123456"}, {"12-34-56", "123456"}, {"１２３", ""}, {"٣4a5", "45"}, {"", ""}, {" 0 9 ", "09"}};
    for (const auto& [code, digits] : cases)
        EXPECT_EQ(Gateway::digits(code), digits) << code;
}

// Signing in takes a successful status, "signed-in" as the status text, a token that isn't empty
// and an account. Only the email may be missing; it then reads as empty.
TEST(ParleyminderGateway, AConfirmationSignsInAsksAgainOrExpires)
{
    struct Case {
        int status;
        QByteArray body;
        std::variant<Confirmation, QString> expected;  // the confirmation, or the failure's description
    };
    // A 403 means a wrong code only if "attemptsLeft" is a number; otherwise it is an ordinary
    // error with the server's message, or the status's own words when there is none. A 410 means
    // expired whatever the body holds, so "not read" does no harm. A 401 stays an ordinary error
    // here, since there is no token yet that could have been refused.
    const Case cases[] = {
        {200, R"({"status":"signed-in","token":"tok","account":"acc","email":"a@example.com"})",
         Confirmation::signedIn("tok", "acc", "a@example.com")},
        {201, R"({"status":"signed-in","token":"tok","account":"acc"})", Confirmation::signedIn("tok", "acc", "")},
        {200, R"({"status":"signed-in","token":"","account":"acc"})",
         QString("Unexpected answer from Parleyminder's server: the answer has no token")},
        {200, R"({"status":"pending","token":"tok","account":"acc"})",
         QString("Unexpected answer from Parleyminder's server: the answer has no token")},
        {200, R"({"status":"signed-in","token":"tok"})",
         QString("Unexpected answer from Parleyminder's server: the answer has no token")},
        {200, R"({"token":"tok","account":"acc"})",
         QString(R"(Unexpected answer from Parleyminder's server: it couldn't be read ("status" is missing))")},
        {403, R"({"error":{"code":403,"message":"That code isn't right."},"attemptsLeft":4})", Confirmation::wrongCode(4)},
        {403, R"({"error":{"code":403,"message":"That code isn't right."}})",
         QString("Parleyminder's server returned an error (403): That code isn't right.")},
        {403, R"({"attemptsLeft":"four"})", QString("Parleyminder's server returned an error (403): forbidden")},
        {410, "not read", Confirmation::expired()},
        {401, R"({"error":{"message":"No"}})", QString("Parleyminder's server returned an error (401): No")},
        {500, "", QString("Parleyminder's server returned an error (500): internal server error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.constData());
        const Answering answering(c.status, c.body);
        // The variant's type picks the check: a Confirmation is compared as a returned value, a
        // QString as the description of what was thrown.
        if (std::holds_alternative<Confirmation>(c.expected))
            EXPECT_EQ(answering.gateway.confirmSignIn(kPending, "1"), std::get<Confirmation>(c.expected));
        else
            EXPECT_EQ(outcome([&] { answering.gateway.confirmSignIn(kPending, "1"); }), std::get<QString>(c.expected));
    }
}

// For these operations a 401 becomes the fixed request to sign in again, and the server's message
// is dropped. 403 and 410 have no special meaning here, even with "attemptsLeft" in the body,
// unlike when confirming a sign-in.
TEST(ParleyminderGateway, UnsuccessfulStatusesFollowEachOperationsRule)
{
    const QString signedOut =
        "Parleyminder doesn't recognize this computer's sign-in any more. Sign in again in Settings → Models.";
    // confirmSignIn is left out because it treats 401, 403 and 410 differently. A new operation
    // that follows the common rule can be added here and is then tried with each status below.
    const std::function<void(const Gateway&)> operations[] = {
        [](const Gateway& g) { g.startSignIn("a@example.com", "studio"); },
        [](const Gateway& g) { g.account("tok"); },
        [](const Gateway& g) { g.checkout("tok", 10); },
        [](const Gateway& g) { g.signOut("tok"); },
        [](const Gateway& g) { g.offer(); },
        [](const Gateway& g) { g.sendInvitation("tok"); },
    };
    struct Case {
        int status;
        QByteArray body;
        QString description;
    };
    // The server's message is used with the white space around it removed. If it is blank,
    // missing, or "error" isn't an object, the words for the status stand in: " \n " with 503
    // gives "service unavailable".
    const Case cases[] = {
        {401, R"({"error":{"message":"Unknown token"}})", signedOut},
        {403, R"({"error":{"message":"Not yours"},"attemptsLeft":2})",
         "Parleyminder's server returned an error (403): Not yours"},
        {410, "", "Parleyminder's server returned an error (410): no longer exists"},
        {503, R"({"error":{"message":"Maintenance"}})", "Parleyminder's server returned an error (503): Maintenance"},
        {503, R"({"error":{"message":"  Maintenance\n"}})", "Parleyminder's server returned an error (503): Maintenance"},
        {503, "", "Parleyminder's server returned an error (503): service unavailable"},
        {503, R"({"error":{"message":" \n "}})", "Parleyminder's server returned an error (503): service unavailable"},
        {503, R"({"error":"Maintenance"})", "Parleyminder's server returned an error (503): service unavailable"},
        {429, R"({"error":{"message":"Slow down"}})", "Parleyminder's server returned an error (429): Slow down"},
    };
    for (const Case& c : cases) {
        for (const auto& operation : operations) {
            const Answering answering(c.status, c.body);
            EXPECT_EQ(outcome([&] { operation(answering.gateway); }), c.description) << c.status << " " << c.body.constData();
            // Holds for 503 and 429 too, statuses that clients often retry. Each pass has its own
            // transport, so the count starts from zero.
            EXPECT_EQ(answering.transport->count(), 1) << "sent once, never retried";
        }
    }
}

// Reads a full account, then the same one with milliseconds in its date, then one with only the
// required fields.
TEST(ParleyminderGateway, TheAccountReadsBothDateFormsAndItsLedger)
{
    const Gateway::AccountView view = Answering(200, kAccount).gateway.account("tok");
    EXPECT_EQ(view.id, "acc-1");
    EXPECT_EQ(view.email, "a@example.com");
    EXPECT_EQ(view.currency, "EUR");
    EXPECT_EQ(view.balance, 12.5);
    EXPECT_EQ(view.held, 0.5);
    EXPECT_EQ(view.available, 12);
    EXPECT_EQ(view.grants, 0.2);
    EXPECT_EQ(view.nextExpiry, QDateTime::fromString("2026-11-03T10:00:00Z", Qt::ISODate));
    EXPECT_EQ(view.referralLink, "https://x/r/1");
    EXPECT_EQ(view.lastPack, 10);
    // The usage line has no key, and that is kept apart from an empty key.
    EXPECT_EQ(view.entries, (QList<Gateway::AccountView::Entry>{
                                {"grant", 0.2, "stripe:cs_1"}, {"purchase", 10, "stripe:cs_2"}, {"usage", -0.3, std::nullopt}}));
    // Takes the bare session id and matches it against a ledger key with "stripe:" in front:
    // "cs_2" finds "stripe:cs_2". The line must also be a purchase.
    EXPECT_TRUE(view.holdsPurchase("cs_2"));
    EXPECT_FALSE(view.holdsPurchase("cs_1")) << "a grant with the key is no purchase";
    EXPECT_FALSE(view.holdsPurchase("cs_3"));

    // Both spellings name the same instant, so the two dates must compare equal.
    QByteArray withMilliseconds = kAccount;
    withMilliseconds.replace("10:00:00Z", "10:00:00.000Z");
    EXPECT_EQ(Answering(200, withMilliseconds).gateway.account("tok").nextExpiry, view.nextExpiry);

    // Leaves out the optional fields. A missing ledger reads as no value, not as an empty list,
    // and holdsPurchase must cope with that and answer false.
    const Gateway::AccountView bare =
        Answering(200, R"({"id":"a","currency":"EUR","balance":0,"held":0,"available":0,"grants":0})").gateway.account("t");
    EXPECT_EQ(bare.entries, std::nullopt);
    EXPECT_EQ(bare.nextExpiry, std::nullopt);
    EXPECT_FALSE(bare.holdsPurchase("cs_2"));
}

// These replies have a successful status but a body the operation can't use. Each must end as an
// unexpected answer whose clause names what was wrong.
TEST(ParleyminderGateway, AnswersThatCantBeUsedAreUnexpected)
{
    const QString prefix = "Unexpected answer from Parleyminder's server: ";
    QByteArray yesterday = kAccount;
    yesterday.replace("2026-11-03T10:00:00Z", "yesterday");
    QByteArray stringBalance = kAccount;
    // Puts the number in quotes, to show that text isn't converted to a number.
    stringBalance.replace("12.5", "\"12.5\"");
    QByteArray lineNotObject = kAccount;
    // Swaps one ledger line for a bare number. A single bad line fails the whole account instead
    // of being skipped, so a ledger is never shown with a gap.
    lineNotObject.replace(R"({"kind":"usage","amount":-0.3})", "3");
    struct Case {
        std::function<void(const Gateway&)> call;
        QByteArray body;
        QString clause;
    };
    const auto account = [](const Gateway& g) { g.account("tok"); };
    const auto checkout = [](const Gateway& g) { g.checkout("tok", 10); };
    const auto offer = [](const Gateway& g) { g.offer(); };
    const Case cases[] = {
        {account, yesterday, "it couldn't be read (not an ISO 8601 date: yesterday)"},
        {account, stringBalance, R"(it couldn't be read ("balance" isn't a number))"},
        {account, lineNotObject, "it couldn't be read (a ledger line isn't an object)"},
        {account, "<html>", "it couldn't be read (it isn't JSON: illegal value)"},
        {checkout, R"({"url":"http://pay.example/c","session":"cs"})", "the payment page's address can't be read"},
        {checkout, R"({"url":"HTTPS://pay.example/c"})", "the payment page's address can't be read"},
        {checkout, R"({"url":"pay.example/c"})", "the payment page's address can't be read"},
        {checkout, R"({"url":"https://pay example"})", "the payment page's address can't be read"},
        {checkout, R"({"session":"cs"})", R"(it couldn't be read ("url" is missing))"},
        {offer, R"({"grant":{"available":true}})", R"(it couldn't be read ("referral" is missing))"},
        {offer, R"({"grant":{"available":true},"referral":{"euros":1}})", R"(it couldn't be read ("available" is missing))"},
        {[](const Gateway& g) { g.startSignIn("a@example.com", "studio"); }, R"({"pending":"p"})",
         R"(it couldn't be read ("secret" is missing))"},
        {[](const Gateway& g) { g.sendInvitation("tok"); }, "{}", R"(it couldn't be read ("email" is missing))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome([&] { c.call(Answering(200, c.body).gateway); }), prefix + c.clause) << c.body.constData();
}

// The amounts of an offer are optional: without "euros" the grant is 0.2 and the referral 1.0, and
// given values replace them. The session of a checkout may be missing too.
TEST(ParleyminderGateway, CheckoutOfferAndSignOutReadWhatTheyNeed)
{
    EXPECT_EQ(Answering(200, R"({"url":"https://pay.example/c/1","session":"cs_9"})").gateway.checkout("t", 10),
              (Gateway::Checkout{QUrl("https://pay.example/c/1"), "cs_9"}));
    EXPECT_EQ(Answering(200, R"({"url":"https://pay.example/c/1"})").gateway.checkout("t", 10),
              (Gateway::Checkout{QUrl("https://pay.example/c/1"), std::nullopt}));
    EXPECT_EQ(Answering(200, R"({"grant":{"available":true},"referral":{"available":false}})").gateway.offer(),
              (Gateway::Offer{true, false, 0.2, 1.0}));
    EXPECT_EQ(Answering(200, R"({"grant":{"available":false,"euros":0.5},"referral":{"available":true,"euros":2}})")
                  .gateway.offer(),
              (Gateway::Offer{false, true, 0.5, 2.0}));
    EXPECT_EQ(Answering(200, R"({"pending":"p-9","secret":"s-9"})").gateway.startSignIn("a@example.com", "studio"),
              (Gateway::PendingSignIn{"p-9", "s-9"}));
    EXPECT_EQ(Answering(200, R"({"email":"friend@example.com"})").gateway.sendInvitation("t"), "friend@example.com");
    // Signing out needs nothing from the reply, so any of these successful statuses is enough and
    // a body that isn't JSON must not matter.
    for (const int status : {200, 204, 299})
        EXPECT_NO_THROW(Answering(status, "<not json>").gateway.signOut("t")) << status;
}

// The names from typeAndCase are compared as exact text, so renaming a case shows up here.
TEST(ParleyminderGateway, FailuresNameTheirCaseAndCompareByValue)
{
    const std::pair<Failure, const char*> cases[] = {
        {Failure::status(503, "Maintenance"), "ParleyminderGateway.Failure.status"},
        {Failure::invalidResponse("the answer has no token"), "ParleyminderGateway.Failure.invalidResponse"},
        {Failure::signedOut(), "ParleyminderGateway.Failure.signedOut"},
    };
    for (const auto& [failure, name] : cases)
        EXPECT_EQ(failure.typeAndCase(), name);
    EXPECT_EQ(Failure::status(503, "Maintenance"), Failure::status(503, "Maintenance"));
    EXPECT_FALSE(Failure::status(503, "Maintenance") == Failure::status(502, "Maintenance"));
    // The server's message may contain "%1" or "%2". It has to appear unchanged, which chained
    // QString::arg calls could break by filling in markers that came with the message.
    EXPECT_EQ(Failure::status(500, "%1 and %2").localizedDescription(),
              "Parleyminder's server returned an error (500): %1 and %2");
}

// A cancelled transfer becomes a CancellationError, so callers can tell it from a failure. Other
// transport errors keep their type and code.
TEST(ParleyminderGateway, ACancelledExchangeEndsAsACancellationAndOtherErrorsPassUnchanged)
{
    // Makes a gateway whose transport throws the given error instead of answering, as a connection
    // that breaks before any status arrives would.
    const auto failing = [](int code) {
        return Gateway(kBase, std::make_shared<MockTransport>([code](const HTTPRequest&, int) -> HTTPResponse {
                           throw URLError(code);
                       }));
    };
    EXPECT_THROW(failing(URLError::cancelled).offer(), CancellationError);
    try {
        // Should the call return normally, FAIL records it. An exception of another type isn't
        // caught here and fails the test as well.
        failing(URLError::notConnectedToInternet).offer();
        FAIL() << "no error";
    } catch (const URLError& error) {
        EXPECT_EQ(error.code(), URLError::notConnectedToInternet);
    }
}

// Covers what the mock can't: that the request survives being written to and read from a socket.
// The server answers only "/auth/start" with success, so a wrong path ends in a 404 and an
// exception.
TEST(ParleyminderGateway, SignsInOverARealExchange)
{
    LoopbackServer server([](const LoopbackServer::Request& request) {
        return request.target == "/auth/start" ? LoopbackServer::reply(200, R"({"pending":"p-2","secret":"s-2"})")
                                               : LoopbackServer::reply(404, "");
    });
    // Declared before the gateway, and so destroyed after it, because the transport is given its
    // address.
    NetworkPathWatch watch;
    const Gateway gateway(server.url(), std::make_shared<CurlTransport>(CurlTransport::Options{}, nullptr, &watch));
    EXPECT_EQ(gateway.startSignIn("a@example.com", "studio"), (Gateway::PendingSignIn{"p-2", "s-2"}));
    const QList<LoopbackServer::Request> received = server.requests();
    // Stops the test before received[0] is read from an empty list.
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(parsedObject(received[0].body), (QJsonObject{{"email", "a@example.com"}, {"label", "studio"}}));
    EXPECT_FALSE(received[0].headers.contains("authorization"));
    EXPECT_EQ(received[0].headers.value("content-type"), "application/json");
}
