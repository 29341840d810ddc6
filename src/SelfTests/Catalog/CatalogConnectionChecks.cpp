// Section "Connect OpenRouter: the whole connection on a local port": the connect flow with the
// production listener on a real loopback port and a fake browser that follows the callback,
// only the key exchange canned; then the exchange alone against canned failures.

#include "SelfTests/Catalog/CatalogConnectionChecks.h"

#include "Foundation/AppError.h"
#include "Foundation/URLError.h"
#include "Models/OpenRouterConnection.h"
#include "Models/PKCE.h"
#include "SelfTests/Catalog/FakeBrowser.h"
#include "SelfTests/Catalog/SectionWorker.h"
#include "SelfTests/Frame/BlockingWait.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {

// Canned values that the checks look for again: the key has to come out of the flow just as the
// exchange's answer holds it. The codes differ so that a code seen in a request can be traced to
// the flow it belongs to.
const QString kCannedKey = QStringLiteral("sk-or-v1-5e1f7e57c0ffee0ddba11c0de5ca1ab1e0000000000000000000000000000001");
const QString kFirstCode = QStringLiteral("c0de-first");
const QString kSecondCode = QStringLiteral("c0de-second");
const QString kLateCode = QStringLiteral("c0de-late");
const QString kExchangeCode = QStringLiteral("abcd");
const QString kExchangeVerifier = QStringLiteral("v");
const QString kTryAgain = QStringLiteral("Try Connect OpenRouter… again.");
// The long waits are upper bounds that a passing run shouldn't reach. The 0.3 is the one wait
// meant to run out, so it is kept short.
constexpr double kBrowserWait = 20;
constexpr double kNobodyBackWait = 0.3;
constexpr double kLateLoadWait = 10;

// The status goes out both as the HTTP status and as the code in the body. The message is put into
// the JSON unescaped, so it must hold no double quote or backslash.
std::shared_ptr<MockTransport> refusingWith(int status, const QString& message)
{
    return CatalogChecks::answering(
        status, QStringLiteral(R"({"error":{"code":%1,"message":"%2"}})").arg(status).arg(message).toUtf8());
}

// A connection over a canned exchange, its wait running on a worker of its own.
std::unique_ptr<SectionWorker> connecting(std::shared_ptr<MockTransport> exchange, double timeout,
                                          OpenRouterConnection::OpenBrowser browser)
{
    // The connection is moved into the closure, so the worker owns it together with the canned
    // exchange and the browser callback, and nothing in it hangs on this function's locals.
    return std::make_unique<SectionWorker>(
        [connection = OpenRouterConnection(CatalogChecks::client(std::move(exchange)), timeout, std::move(browser))] {
            return connection.connect();
        });
}

// Skips browser and listener and sends the fixed code and verifier straight to the exchange. The
// key is dropped; what counts is whether the call threw, and what.
CatalogChecks::Attempt exchanging(std::shared_ptr<MockTransport> transport)
{
    return CatalogChecks::attempt([&] {
        CatalogChecks::client(std::move(transport)).exchange(kExchangeCode, kExchangeVerifier);
        return true;
    });
}

bool isExchangeFailure(const CatalogChecks::Attempt& outcome)
{
    const std::optional<OpenRouterError> error = outcome.errorAs<OpenRouterError>();
    // Compares the kind and the closing advice, not the whole error, because the reason in the
    // middle of the message differs with the cause.
    return error && error->kind() == OpenRouterError::Kind::exchangeFailed && outcome.message.endsWith(kTryAgain);
}

QString descriptionOrSuccess(const CatalogChecks::Attempt& outcome)
{
    return outcome.error ? outcome.message : QStringLiteral("success");
}

// The exchange's body when it is a JSON object of texts alone.
std::optional<QJsonObject> stringObject(const QList<HTTPRequest>& requests)
{
    // Looks at the first request alone and gives nothing when there was none or its body isn't
    // plain data, so callers may test the result before touching the list.
    if (requests.isEmpty() || !requests.first().body || requests.first().body->kind != HTTPRequest::Body::Kind::data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(requests.first().body->data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // One number, null or nested value rejects the whole body. An empty object passes, so callers
    // still have to check the fields they need.
    for (const QJsonValue& value : object) {
        if (!value.isString())
            return std::nullopt;
    }
    return object;
}

} // namespace

// The order matters. The browser and the key transport are shared, and checkConnected() must use
// them first: it reads the first recorded challenge and page, and checkUnfinishedConnections()
// later expects the transport's count to be still at its single request.
void CatalogConnectionChecks::checkConnection()
{
    FakeBrowser browser;
    const auto keys = answering(200, QStringLiteral(R"({"key":"%1","user_id":"user_1"})").arg(kCannedKey).toUtf8());

    checkConnected(browser, keys);
    checkRefusedExchanges(browser);
    checkUnfinishedConnections(browser, keys);
}

// The whole flow: the browser's code exchanged for the key, and the browser sent back.
void CatalogConnectionChecks::checkConnected(FakeBrowser& browser, const std::shared_ptr<MockTransport>& keys)
{
    {
        const auto whole = connecting(keys, kBrowserWait, browser.opener(QStringLiteral("?code=") + kFirstCode));
        whole->waitForEnd();
        // Nothing that follows means anything without the whole flow.
        if (const std::exception_ptr error = whole->outcome().error)
            std::rethrow_exception(error);
        const QString key = whole->value();
        check(key == kCannedKey, QStringLiteral("the browser's code is exchanged for a key"), [&] { return key; });
    }
    const QList<HTTPRequest> exchanged = keys->requests();
    const std::optional<QJsonObject> sent = stringObject(exchanged);
    const QStringList challenges = browser.challenges();
    // The test of sent comes first and guards the calls to first(), since it is empty when no
    // request was made. PKCE ties the two ends together: the challenge computed anew from the
    // verifier in the POST has to equal the one the browser was opened with.
    check(sent && addresses(exchanged).first() == OpenRouterAPI::address().toString() + QStringLiteral("/auth/keys")
              && exchanged.first().method == QStringLiteral("POST")
              && sent->value(QStringLiteral("code")).toString() == kFirstCode
              && sent->value(QStringLiteral("code_challenge_method")).toString() == QStringLiteral("S256")
              && !challenges.isEmpty()
              && PKCE(sent->value(QStringLiteral("code_verifier")).toString()).challenge() == challenges.first(),
          QStringLiteral("POST /auth/keys with the code and the verifier whose challenge opened the page"),
          [&] { return QString::fromUtf8(QJsonDocument(sent.value_or(QJsonObject())).toJson(QJsonDocument::Compact)); });
    // The flow can end before the browser has recorded its page, so this polls, for about 5
    // seconds at most (100 pauses of 50 ms), instead of looking once.
    const bool answered = eventually([&] {
        const QStringList pages = browser.pages();
        return !pages.isEmpty() && pages.first().contains(QStringLiteral("go back to Parleyminder"));
    });
    check(answered, QStringLiteral("the browser is told to go back to Parleyminder"), [&] {
        const QStringList pages = browser.pages();
        return pages.isEmpty() ? QStringLiteral("no page") : pages.first();
    });
}

// A code OpenRouter refuses, and an exchange that fails: no key, and what to do.
void CatalogConnectionChecks::checkRefusedExchanges(FakeBrowser& browser)
{
    const auto refusing = refusingWith(403, QStringLiteral("Invalid code or code_verifier"));
    const auto refused = connecting(refusing, kBrowserWait, browser.opener(QStringLiteral("?code=") + kSecondCode));
    refused->waitForEnd();
    const Attempt refusal = refused->outcome();
    // An empty optional equals no error, so a success or an error of another type fails the check
    // here instead of throwing. The count of 1 shows that the refused code went out once.
    check(refusal.errorAs<OpenRouterError>()
                  == OpenRouterError::codeRejected(QStringLiteral("OpenRouter"), QStringLiteral("Invalid code or code_verifier"))
              && refusing->count() == 1,
          QStringLiteral("a refused code: no key, and not tried again"), [&] { return descriptionOrSuccess(refusal); });
    check(refusal.error
              && refusal.message
                  == QStringLiteral("OpenRouter didn't hand over a key (Invalid code or code_verifier). ") + kTryAgain,
          QStringLiteral("and the message says what to do"));

    // A 503 is a passing failure that would normally invite another try, which makes it the
    // telling case: the count must stay at 1. It also has to come out as exchangeFailed, unlike
    // the 403 above, which is codeRejected.
    const auto unavailable = refusingWith(503, QStringLiteral("Service temporarily unavailable"));
    const Attempt failed = exchanging(unavailable);
    check(failed.errorAs<OpenRouterError>()
                  == OpenRouterError::exchangeFailed(QStringLiteral("OpenRouter"),
                                                     QStringLiteral("error 503: Service temporarily unavailable"))
              && unavailable->count() == 1,
          QStringLiteral("the code works once, so a failed exchange isn't sent again"),
          [&] { return QStringLiteral("%1 requests").arg(unavailable->count()); });
    check(failed.message
              == QStringLiteral("Connecting OpenRouter didn't finish (error 503: Service temporarily unavailable). ")
                  + kTryAgain,
          QStringLiteral("and the message says to connect again"), [&] { return failed.error ? failed.message : QString(); });

    // Throws instead of answering, so there is no status to go by. The next case is the reverse:
    // status 200, but a body without a key, which must not pass as success.
    const Attempt offline = exchanging(std::make_shared<MockTransport>([](const HTTPRequest&, int) -> HTTPResponse {
        throw URLError(URLError::notConnectedToInternet);
    }));
    const Attempt keyless = exchanging(answering(200, "{}"));
    check(isExchangeFailure(offline) && isExchangeFailure(keyless),
          QStringLiteral("offline, or an answer without a key: the same advice"),
          [&] { return descriptionOrSuccess(keyless); });
}

// Refused in the browser, nobody back in time, or cancelled: the wait ends, and the port closes.
void CatalogConnectionChecks::checkUnfinishedConnections(FakeBrowser& browser, const std::shared_ptr<MockTransport>& keys)
{
    const auto denied = connecting(keys, kBrowserWait, browser.opener(QStringLiteral("?error=access_denied")));
    denied->waitForEnd();
    const Attempt denial = denied->outcome();
    // The count of 1 is the request left over from checkConnected(); a second one would mean that
    // a denial had been exchanged.
    check(denial.errorAs<OpenRouterConnection::Failure>()
                  == OpenRouterConnection::Failure::denied(QStringLiteral("access_denied"))
              && keys->count() == 1,
          QStringLiteral("refused in the browser: nothing to exchange"), [&] { return descriptionOrSuccess(denial); });

    const auto nobody = connecting(keys, kNobodyBackWait, browser.opener(std::nullopt));
    nobody->waitForEnd();
    const Attempt timeout = nobody->outcome();
    // The expected error carries 0 for a wait of 0.3.
    check(timeout.errorAs<OpenRouterConnection::Failure>() == OpenRouterConnection::Failure::timedOut(0),
          QStringLiteral("nobody back from the browser in time: the wait ends"),
          [&] { return descriptionOrSuccess(timeout); });

    const auto cancelled = connecting(keys, kBrowserWait, browser.portRecorder());
    // Cancelling before a port is recorded would test nothing about closing it, so this waits for
    // one first. The result isn't read here, because a port that never came shows up as 0 below.
    eventually([&] { return !browser.ports().isEmpty(); });
    cancelled->cancel();
    cancelled->waitForEnd();
    check(cancelled->outcome().errorAs<CancellationError>().has_value(), QStringLiteral("Cancel stops the wait"),
          [&] { return cancelled->written(); });
    const QList<int> ports = browser.ports();
    const int port = ports.isEmpty() ? 0 : ports.first();
    // Plays a browser that comes back too late, with a code that would be valid in form, at the
    // address the cancelled flow had listened on.
    const std::optional<QByteArray> late = SelfTest::blocking(kLateLoadWait, [port] {
        return FakeBrowser::load(QUrl(QStringLiteral("http://127.0.0.1:%1/callback?code=%2").arg(port).arg(kLateCode)));
    });
    // The port has to be above 0 as well: without a recorded port the load would fail anyway, and
    // the missing answer would prove nothing.
    check(port > 0 && !late, QStringLiteral("and the port is closed afterwards"),
          [&] { return QStringLiteral("port %1").arg(port); });
}

} // namespace pm
