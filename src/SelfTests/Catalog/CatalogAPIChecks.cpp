// Section "OpenRouter's answers: key status, 401, 402, 429": the production client over canned
// transports, one per scenario: the request it sends, the key's status, the gateway, and how a
// rejected key, spent credits, rate limits and an error page come back.

#include "SelfTests/Catalog/CatalogAPIChecks.h"

#include "Core/ParleyminderAddresses.h"
#include "Foundation/LockedValues.h"
#include "Models/AccountLink.h"
#include "Models/OpenRouterError.h"
#include "Models/OpenRouterKeyStatus.h"
#include "Network/MockTransport.h"

#include <memory>
#include <optional>

namespace pm {

namespace {

const QString kCheckKey = QStringLiteral("qe-lm-bowl");
const QString kRejectedKey = QStringLiteral("qe-lm-dud");
const QString kAccountToken = QStringLiteral("vellum-quaint");
const QByteArray kRateLimited = QByteArrayLiteral(R"({"error":{"code":429,"message":"Rate limit exceeded"}})");

// A client for OpenRouter's own address; checks vary the key, the pacing or the callbacks. The
// transport is shared, so the caller can still read its requests and count after the client is
// gone.
OpenRouterAPI checkClient(std::shared_ptr<HTTPTransport> transport, const QString& key = kCheckKey,
                          HTTPPacing pacing = CatalogChecks::fastPacing(), std::function<void(bool)> onRateLimit = {},
                          ActivityLogFunction log = {})
{
    return CatalogChecks::client(std::move(transport), key, OpenRouterAPI::address(), pacing, std::move(onRateLimit),
                                 std::move(log));
}

// The key status, or the error the call threw.
struct KeyOutcome {
    // Set only when the call returned, so a status and an error never appear together.
    std::optional<OpenRouterKeyStatus> status;
    std::optional<OpenRouterError> error;
    QString message;  // any error's description
};

// Turns a throw into a value, so that one check can look at the error and at the transport's count
// together.
KeyOutcome keyOutcome(const OpenRouterAPI& api)
{
    KeyOutcome outcome;
    try {
        outcome.status = api.keyStatus();
    } catch (const OpenRouterError& error) {
        // The specific type is caught first, because the general handler would keep only its
        // description. An error of another type leaves error empty, so a check that asks for an
        // OpenRouterError fails and the message still tells what came instead.
        outcome.error = error;
        outcome.message = error.localizedDescription();
    } catch (const std::exception& other) {
        outcome.message = AppError::description(other);
    }
    return outcome;
}

// Calls keyStatus() directly: a canned 200 should not throw, and if it does, the exception leaves
// checkAPI() and the later steps don't run.
void checkKeyStatus(CatalogChecks& checks)
{
    const auto transport = CatalogChecks::answering(200, CatalogChecks::keyFixture());
    const OpenRouterKeyStatus status = checkClient(transport).keyStatus();
    const QList<HTTPRequest> sent = transport->requests();
    // The empty test comes first because first() needs an element. Both addresses are compared
    // fully encoded, so they differ only when the request does.
    const bool asked = !sent.isEmpty()
        && sent.first().url.toString(QUrl::FullyEncoded) == OpenRouterAPI::address().toString(QUrl::FullyEncoded) + QStringLiteral("/key")
        && CatalogChecks::header(sent.first(), QStringLiteral("Authorization")) == QStringLiteral("Bearer ") + kCheckKey
        && CatalogChecks::header(sent.first(), QStringLiteral("X-OpenRouter-Title")) == QStringLiteral("Parleyminder")
        && !CatalogChecks::header(sent.first(), QStringLiteral("HTTP-Referer"));
    checks.check(asked, QStringLiteral("GET /key with the key as bearer token and the app's title, no Referer"));
    // The other resets, none, and a limit used up without a remaining amount.
    const auto resetting = [](std::optional<QString> reset, std::optional<double> remaining, double usage) {
        // Whether a remaining amount is given picks the limit: 100 with one, 10 without. The
        // samples with 74.5 left have used 25.5, which adds up to 100.
        OpenRouterKeyStatus key;
        key.limit = remaining ? 100 : 10;
        key.limitRemaining = remaining;
        key.limitReset = std::move(reset);
        key.usage = usage;
        return key.summary();
    };
    // A yearly reset has no wording of its own and reads like no reset at all. In the last sample
    // the remainder has to come from limit and usage: 10 - 12 = -2, which must show as $0.00 and
    // not as a negative amount.
    const QStringList others{resetting(QStringLiteral("daily"), 74.5, 25.5), resetting(QStringLiteral("weekly"), 74.5, 25.5),
                             resetting(std::nullopt, 74.5, 25.5), resetting(QStringLiteral("yearly"), 74.5, 25.5),
                             resetting(std::nullopt, std::nullopt, 12)};
    checks.check(status.label == CatalogChecks::keyLabel()
                     && status.summary() == QStringLiteral("$74.50 left of $100.00 this month")
                     && others == QStringList{QStringLiteral("$74.50 left of $100.00 today"),
                                              QStringLiteral("$74.50 left of $100.00 this week"),
                                              QStringLiteral("$74.50 left of $100.00"), QStringLiteral("$74.50 left of $100.00"),
                                              QStringLiteral("$0.00 left of $10.00")},
                 QStringLiteral("the key's label, and what's left of its limit"),
                 [&] { return QStringList(QStringList{status.summary()} + others).join(QStringLiteral(" | ")); });
    // The limit is left unset, so there is no remainder to show and the summary falls back to
    // usage, with two decimals: 25.5 becomes $25.50.
    OpenRouterKeyStatus unlimited;
    unlimited.usage = 25.5;
    checks.check(OpenRouterKeyStatus::dollars(25.5) == QStringLiteral("$25.50")
                     && unlimited.summary() == QStringLiteral("None \u00B7 $25.50 used"),
                 QStringLiteral("a key without a limit: what it has used"));
}

void checkGateway(CatalogChecks& checks)
{
    const auto transport = CatalogChecks::answering(200, CatalogChecks::keyFixture());
    // Built by hand because checkClient() always uses OpenRouter's address. The address and the
    // token are the options that point the same class at the gateway.
    const OpenRouterAPI gateway({.baseURL = ParleyminderAddresses::apiAddress(),
                                 .token = kAccountToken,
                                 .transport = transport,
                                 .pacing = CatalogChecks::fastPacing()},
                                QStringLiteral("Parleyminder"), OpenRouterAPI::attribution());
    gateway.keyStatus();
    const QList<HTTPRequest> sent = transport->requests();
    // The trailing slash is stripped before the path is added, so the expected address has a
    // single slash there however the base is written.
    const QString expected = ParleyminderAddresses::address().toString(QUrl::FullyEncoded | QUrl::StripTrailingSlash)
        + QStringLiteral("/v1/key");
    checks.check(!sent.isEmpty() && sent.first().url.toString(QUrl::FullyEncoded) == expected,
                 QStringLiteral("the same client works at another address with another token (the gateway)"));
}

// Neither error can be cured by asking again, so each scenario expects exactly one request. A
// count of 2 would mean that the client retried.
void checkRejectedAndOutOfCredits(CatalogChecks& checks)
{
    const auto rejecting = CatalogChecks::answering(401, QByteArrayLiteral(R"({"error":{"code":401,"message":"User not found."}})"));
    const KeyOutcome rejected = keyOutcome(checkClient(rejecting, kRejectedKey));
    checks.check(rejected.error && rejected.error->kind() == OpenRouterError::Kind::keyRejected
                     && rejected.error->provider() == QStringLiteral("OpenRouter") && rejecting->count() == 1,
                 QStringLiteral("401: the key was rejected, and it isn't tried again"));
    // The server's "User not found." must not appear here: the user gets a fixed text that names
    // the remedy.
    checks.check(rejected.message
                     == QStringLiteral("OpenRouter rejected the API key. Connect OpenRouter again, or paste another key, in "
                                       "Settings \u2192 Models."),
                 QStringLiteral("and the message says what to do"), [&] { return rejected.message; });

    // The server's text names /credits, while the link expected below ends in /settings/credits.
    // The link therefore can't simply be the address quoted in the message.
    const QString creditsAddress = CatalogChecks::origin(OpenRouterAPI::Region::global) + QStringLiteral("/credits");
    const QString ownWords = QStringLiteral("Insufficient credits. Add more using ") + creditsAddress;
    const auto spent = CatalogChecks::answering(402, QStringLiteral(R"({"error":{"code":402,"message":"%1"}})").arg(ownWords).toUtf8());
    const KeyOutcome outOfCredits = keyOutcome(checkClient(spent));
    const std::optional<AccountLink> link = outOfCredits.error ? outOfCredits.error->accountLink() : std::nullopt;
    // The link is tested before it is read, since it is empty when the call succeeded or threw
    // another error. Unlike the 401, the message keeps the server's own words in brackets.
    checks.check(link && link->url.toString() == CatalogChecks::origin(OpenRouterAPI::Region::global) + QStringLiteral("/settings/credits") && spent->count() == 1
                     && outOfCredits.message
                         == QStringLiteral("Your OpenRouter credits have run out (%1). Add credits, then try again.").arg(ownWords),
                 QStringLiteral("402: out of credits, with the page to add some, not tried again"),
                 [&] { return outOfCredits.error ? outOfCredits.message : QString(); });
}

void checkRateLimits(CatalogChecks& checks)
{
    // The index counts requests from 0, so the first gets the 429 and each later one the key's
    // status. Success thus takes exactly two requests.
    const auto once = std::make_shared<MockTransport>([](const HTTPRequest&, int index) {
        if (index == 0)
            return MockTransport::response(429, kRateLimited, {{QStringLiteral("retry-after"), QStringLiteral("1")}});
        return MockTransport::response(200, CatalogChecks::keyFixture());
    });
    // Held by shared pointers that the callbacks copy, so the lists last as long as either the
    // client or this function needs them.
    const auto waits = std::make_shared<LockedValues<bool>>();
    const auto messages = std::make_shared<LockedValues<QString>>();
    const KeyOutcome waited = keyOutcome(checkClient(
        once, kCheckKey, CatalogChecks::fastPacing(), [waits](bool waiting) { waits->append(waiting); },
        [messages](ActivityEntry::Level, const QString& message, const std::optional<QString>&) { messages->append(message); }));
    const QList<bool> calls = waits->list();
    // The callback must report true when the wait starts and false when it ends. A missing false
    // would leave a listener believing that the client is still waiting.
    checks.check(waited.status && waited.status->label == CatalogChecks::keyLabel() && once->count() == 2
                     && calls == QList<bool>{true, false},
                 QStringLiteral("429: waited out like Gemini's rate limit, then tried again"), [&] {
                     QStringList shown;
                     for (const bool call : calls)
                         shown.append(call ? QStringLiteral("true") : QStringLiteral("false"));
                     return QLatin1Char('[') + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
                 });
    const QList<QString> logged = messages->list();
    // Only the start of the first line is compared, so the wording after it is free to change. The
    // code and the reason in brackets match those in the body of kRateLimited.
    checks.check(!logged.isEmpty()
                     && logged.first().startsWith(QStringLiteral(
                         "Checking the OpenRouter key hit OpenRouter's rate limit (429 Rate limit exceeded)")),
                 QStringLiteral("and logged"), [&] { return logged.isEmpty() ? QString() : logged.first(); });

    // Here the 429 never ends. The count of 3 includes the first request, so there are two
    // retries, and the error that comes out still carries the server's status and text.
    const auto always = CatalogChecks::answering(429, kRateLimited);
    const KeyOutcome given = keyOutcome(checkClient(always));
    checks.check(given.error && given.error->kind() == OpenRouterError::Kind::api
                     && given.error->provider() == QStringLiteral("OpenRouter") && given.error->status() == 429
                     && given.error->text() == QStringLiteral("Rate limit exceeded") && always->count() == 3,
                 QStringLiteral("a rate limit that doesn't end is given up on after three tries"));
}

void checkErrorPage(CatalogChecks& checks)
{
    const auto page = CatalogChecks::answering(502, QByteArrayLiteral("<html>Bad gateway</html>"));
    // The body isn't JSON, so there is no error message to take from it, and the text has to come
    // from status 502. The check reads the message alone, which keyOutcome() fills for either type
    // of error.
    const KeyOutcome outcome = keyOutcome(checkClient(page, kCheckKey, HTTPPacing{1, 2, 65, 2, 2700}));
    checks.check(!outcome.status && outcome.message == QStringLiteral("OpenRouter returned an error (502): bad gateway"),
                 QStringLiteral("an error page instead of JSON: the status's own words"), [&] { return outcome.message; });
}

} // namespace

// Each step makes its own transports, so request counts start at zero and no step relies on an
// earlier one. Passing *this lets the free functions count their checks in this suite.
void CatalogAPIChecks::checkAPI()
{
    checkKeyStatus(*this);
    checkGateway(*this);
    checkRejectedAndOutOfCredits(*this);
    checkRateLimits(*this);
    checkErrorPage(*this);
}

} // namespace pm
