/*
 * Checks how failed provider requests turn into sentences for the user, a link to a page that
 * helps, and a decision whether to retry. A response or an error object becomes an
 * OpenRouterHTTPError, whose error() picks an OpenRouterError for the named provider.
 * AccountLink::fixing then finds the page for that error or for errors of other types. Each test
 * walks a table of inputs and exact expected results, so a change of wording in the app needs the
 * same change here. The JSON helpers at the top build the bodies that the tables share.
 */
#include "Models/AccountLink.h"
#include "Models/AnthropicError.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Network/MockTransport.h"
#include "Support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;
using Region = OpenRouterAPI::Region;

namespace {

// QJsonDocument takes only an array or an object at its top, so the two are told apart here. A
// value of another kind would turn into an empty object.
QByteArray jsonBytes(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson() : QJsonDocument(value.toObject()).toJson();
}

// Builds the usual error body. Its code is 400 whatever status the test sends, so a result that
// follows the status must have read it from the response and not from the body.
QJsonObject errorWith(const QString& message, const QJsonObject& metadata = {})
{
    QJsonObject error{{"message", message}, {"code", 400}};
    // Without metadata the key is left out altogether, so that case is tested as a missing key and
    // not as an empty object.
    if (!metadata.isEmpty())
        error.insert("metadata", metadata);
    return {{"error", error}};
}

// Gives a failed comparison a readable name for the link.
std::optional<QString> linkTitle(const std::optional<AccountLink>& link)
{
    return link ? std::optional<QString>(link->title) : std::nullopt;
}

} // namespace

TEST(OpenRouterFailures, EachRefusalReadsAsASentenceWithThePageThatFixesIt)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        // The provider changes the outcome as well as the wording: the same 402 "Insufficient
        // credits" links to addCredits() for OpenRouter and to addParleyminderCredit() for
        // Parleyminder.
        QString provider;
        QString description;
        // Empty when no page would help, as for a rejected key, which is put right in Settings.
        std::optional<AccountLink> link;
    };
    // Names Europe twice and puts the United States in capitals with a stray dot and comma after
    // it. The sentence must still read "Europe or the United States", with each region once.
    const QString regionHosts
        = QStringLiteral("Your key's workspace permits requests only on these OpenRouter hostnames: "
                         "%1, %2., %1. Switch to one of them.")
              .arg(host(Region::europe), host(Region::unitedStates).toUpper());
    // The message has the phrase that marks a region refusal, but its host belongs to no region.
    // The sentence then quotes the message and points to the Region setting without naming a
    // choice.
    const QString unknownHosts = "Only these OpenRouter hostnames: elsewhere.example.";
    // Arrives with status 400, which for other bodies is a plain error. The reason inside details
    // is what makes it a rejected key, and Google's own message is left out of the sentence.
    const QJsonObject googleKey{{"error",
                                 QJsonObject{{"message", "API key expired. Please renew the API key."},
                                             {"details", QJsonArray{QJsonObject{{"reason", "API_KEY_INVALID"}}}}}}};
    // A 403 that counts as a rejected key because of its status text. The other 403 rows, without
    // that text, become region or content refusals.
    const QJsonObject googleDenied{
        {"error", QJsonObject{{"message", "Permission denied."}, {"status", "PERMISSION_DENIED"}}}};
    // The bodies that aren't a plain error object have rules of their own. A list counts by its
    // first entry, so "ignored" never shows. An HTML page is not quoted, a missing message reads
    // "no message", and plain text is trimmed of the spaces and line break around it.
    const Case cases[] = {
        {"the key's limit", 402, jsonBytes(errorWith("Key limit exceeded", {{"limit_source", "openrouter_key_limit"}})),
         "OpenRouter",
         "The OpenRouter key's spending limit is used up (Key limit exceeded). Raise it, or wait until it resets, in "
         "Keys on OpenRouter, then try again.",
         AccountLink::keys()},
        {"no credits", 402, jsonBytes(errorWith("Insufficient credits")), "OpenRouter",
         "Your OpenRouter credits have run out (Insufficient credits). Add credits, then try again.",
         AccountLink::addCredits()},
        {"no credit on the account", 402, jsonBytes(errorWith("Insufficient credits")), "Parleyminder",
         "Your Parleyminder credits have run out (Insufficient credits). Add credits, then try again.",
         AccountLink::addParleyminderCredit()},
        {"the account's key limit", 402, jsonBytes(errorWith("Key limit", {{"limit_source", "openrouter_key_limit"}})),
         "Parleyminder",
         "The Parleyminder key's spending limit is used up (Key limit). Raise it, or wait until it resets, in Keys on "
         "Parleyminder, then try again.",
         AccountLink::addParleyminderCredit()},
        {"credit held in flight", 402, jsonBytes(errorWith("Held", {{"limit_source", "openrouter_in_flight_budget"}})),
         "OpenRouter",
         "Your OpenRouter credits are held by requests still being settled (Held). Try again in a minute, or add "
         "credits.",
         AccountLink::addCredits()},
        {"a request too costly", 402, jsonBytes(errorWith("Too costly", {{"reason", "weight_exceeds_budget"}})),
         "OpenRouter",
         "This request could cost more than your OpenRouter credits can hold at once (Too costly). Add credits, then "
         "try again.",
         AccountLink::addCredits()},
        {"regions named by their hosts", 403, jsonBytes(errorWith(regionHosts)), "OpenRouter",
         "Your OpenRouter key may only be used in Europe or the United States. Choose Europe or United States for "
         "Region in Settings \u2192 Models, then try again.",
         std::nullopt},
        {"hosts of no region", 403, jsonBytes(errorWith(unknownHosts)), "OpenRouter",
         "OpenRouter declined the request in this region: " + unknownHosts + " Check Region in Settings \u2192 Models.",
         std::nullopt},
        {"a content filter", 403,
         jsonBytes(QJsonObject{{"error",
                                QJsonObject{{"message", "Input was flagged"},
                                            {"metadata", QJsonObject{{"reasons", QJsonArray{"harassment"}}}}}}}),
         "OpenRouter", "OpenRouter declined the request: Input was flagged (harassment)", std::nullopt},
        {"zero data retention", 404, jsonBytes(errorWith("No endpoints found matching your Zero Data Retention policy")),
         "OpenRouter",
         "OpenRouter refused the request: your OpenRouter privacy settings allow only providers that keep no data "
         "(zero data retention), and none serving this model does. Choose a model marked Zero retention, or change "
         "the setting in Privacy on OpenRouter.",
         AccountLink::privacy()},
        {"another data policy", 404, jsonBytes(errorWith("No endpoints found matching your data policy")), "OpenRouter",
         "OpenRouter returned an error (404): No endpoints found matching your data policy", std::nullopt},
        {"Google's rejected key", 400, jsonBytes(googleKey), "Gemini",
         "Gemini rejected the API key. Paste another key in Settings \u2192 Models.", std::nullopt},
        {"Google's permission denied", 403, jsonBytes(googleDenied), "Gemini",
         "Gemini rejected the API key. Paste another key in Settings \u2192 Models.", std::nullopt},
        {"the account's sign-in", 401, jsonBytes(errorWith("Unauthorized")), "Parleyminder",
         "Parleyminder doesn't recognize this computer's sign-in any more. Sign in again in Settings \u2192 Models.",
         std::nullopt},
        {"OpenRouter's key", 401, jsonBytes(errorWith("No auth credentials found")), "OpenRouter",
         "OpenRouter rejected the API key. Connect OpenRouter again, or paste another key, in Settings \u2192 Models.",
         std::nullopt},
        {"an HTML page", 502, "<!DOCTYPE html><html>Bad gateway</html>", "OpenRouter",
         "OpenRouter returned an error (502): bad gateway", std::nullopt},
        {"an error in a list", 400, jsonBytes(QJsonArray{errorWith("Bad model"), errorWith("ignored")}), "OpenRouter",
         "OpenRouter returned an error (400): Bad model", std::nullopt},
        {"an error without a message", 500, "{\"error\":{\"code\":500}}", "OpenRouter",
         "OpenRouter returned an error (500): no message", std::nullopt},
        {"plain text", 400, "  Malformed request\n", "OpenRouter",
         "OpenRouter returned an error (400): Malformed request", std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Built from the whole response, so that the parsing of the body is tested along with the
        // choice of sentence.
        const OpenRouterHTTPError failure(MockTransport::response(test.status, test.body));
        const OpenRouterError error = failure.error(test.provider);
        EXPECT_EQ(error.localizedDescription(), test.description);
        EXPECT_EQ(error.accountLink(), test.link) << linkTitle(error.accountLink()).value_or("none").toStdString();
        // The general lookup must find the same page as the error's own accountLink().
        EXPECT_EQ(AccountLink::fixing(error), test.link);
    }
}

TEST(OpenRouterFailures, RetriesWhatMayPassAndReadsTheLimitOfA402)
{
    struct Case {
        int status;
        QJsonObject metadata;
        // Whether the same request may succeed when sent again. Of the 402 rows only the one for
        // credit held in flight is transient, since that credit is released as requests settle.
        bool transient;
        bool rateLimit;
        CreditLimit limit;
    };
    // When both fields are present, limit_source wins over reason: a key limit together with
    // weight_exceeds_budget reads as the key's limit. Values must match exactly, so
    // "Weight_Exceeds_Budget" is not recognized, and anything unrecognized falls back to the
    // balance. The rows that aren't 402 have no metadata and give the balance too.
    const Case cases[] = {
        {402, {{"limit_source", "openrouter_in_flight_budget"}}, true, false, CreditLimit::inFlight()},
        {402, {{"limit_source", "openrouter_key_limit"}}, false, false, CreditLimit::key()},
        {402, {{"reason", "weight_exceeds_budget"}}, false, false, CreditLimit::request(false)},
        {402,
         {{"limit_source", "openrouter_key_limit"}, {"reason", "weight_exceeds_budget"}},
         false,
         false,
         CreditLimit::key()},
        {402, {{"limit_source", "elsewhere"}, {"reason", "other"}}, false, false, CreditLimit::balance()},
        {402, {{"reason", "Weight_Exceeds_Budget"}}, false, false, CreditLimit::balance()},
        {429, {}, true, true, CreditLimit::balance()},
        {408, {}, true, false, CreditLimit::balance()},
        {500, {}, true, false, CreditLimit::balance()},
        {400, {}, false, false, CreditLimit::balance()},
        {404, {}, false, false, CreditLimit::balance()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.status << " " << jsonBytes(test.metadata).toStdString());
        // This constructor takes the inner error object, not the body around it, so "error" is
        // unwrapped first. The 12 is the retry delay in seconds, which retryAfter() must hand back
        // whatever the status.
        const OpenRouterHTTPError failure(test.status, errorWith("m", test.metadata).value("error").toObject(), 12);
        EXPECT_EQ(failure.isTransient(), test.transient);
        EXPECT_EQ(failure.isRateLimit(), test.rateLimit);
        // Stays empty even for the 429 row that has a retry delay: the delay is reported by
        // retryAfter() alone.
        EXPECT_EQ(failure.rateLimitWait(), std::nullopt);
        EXPECT_EQ(failure.retryAfter(), 12);
        EXPECT_EQ(failure.creditLimit(), test.limit);
    }
}

TEST(OpenRouterFailures, ReadsRetryAfterAsSecondsOnly)
{
    // The header's name matches in any case and fractions of a second are kept. The HTTP date form
    // gives no value, just as a missing header does.
    const struct {
        QMap<QString, QString> headers;
        std::optional<double> seconds;
    } cases[] = {
        {{{"Retry-After", "30"}}, 30},
        {{{"retry-after", "2.5"}}, 2.5},
        {{{"Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& test : cases) {
        // Each header is tried with an empty object as the body and then with a full error,
        // because the delay must not depend on whether the body could be read as an error.
        EXPECT_EQ(OpenRouterHTTPError(MockTransport::response(429, "{}", test.headers)).retryAfter(), test.seconds);
        EXPECT_EQ(OpenRouterHTTPError(MockTransport::response(429, jsonBytes(errorWith("x")), test.headers)).retryAfter(),
                  test.seconds);
    }
}

TEST(OpenRouterFailures, ComposesTheMessageWithItsReasonsAndTheUpstreamProvidersWords)
{
    struct Case {
        const char* name;
        QJsonObject error;
        QString message;
    };
    // JSON kept as text: the upstream provider's answer arrives as a string inside the metadata,
    // so it has to be parsed a second time to reach the two messages.
    const QString azureRaw
        = jsonBytes(QJsonObject{{"message", "The request is invalid."},
                                {"innerError", QJsonObject{{"message", "The audio format is not supported."}}}});
    // Longer than the 300 characters that are kept; the expected text is cut there and ends in an
    // ellipsis.
    const QString longLine = QString(400, QLatin1Char('w'));
    // Takes any JSON value as raw, since the rows pass text, objects and a number. The provider's
    // name is left out when empty, so that its prefix can be tested as missing.
    const auto upstream = [](const QJsonValue& raw, const QString& provider = {}) {
        QJsonObject metadata{{"raw", raw}};
        if (!provider.isEmpty())
            metadata.insert("provider_name", provider);
        return metadata;
    };
    const auto error = [](const QString& message, const QJsonObject& metadata) {
        return QJsonObject{{"message", message}, {"metadata", metadata}};
    };
    // Has both reasons and upstream words, to fix their order inside the one pair of brackets:
    // reasons first, then the provider with its message.
    QJsonObject withReasons = upstream(azureRaw, "Azure");
    withReasons.insert("reasons", QJsonArray{"harassment", "violence"});
    // Upstream words are added only when they say something new, and that comparison ignores case.
    // The base "Azure: the request is invalid. …" already holds Azure's sentence despite its
    // capital T, so nothing is appended. In the same way "Quota hit: LIMIT" already holds the
    // inner "limit". In the text over several lines, the run of breaks after "first line" becomes
    // one space and the next line keeps its two leading spaces, which makes three. A list of
    // reasons with a number in it is dropped as a whole.
    const Case cases[] = {
        {"the base alone", {{"message", "Input was flagged"}}, "Input was flagged"},
        {"reasons",
         {{"message", "Input was flagged"}, {"metadata", QJsonObject{{"reasons", QJsonArray{"harassment"}}}}},
         "Input was flagged (harassment)"},
        {"reasons that aren't all text",
         {{"message", "Flagged"}, {"metadata", QJsonObject{{"reasons", QJsonArray{"a", 1}}}}},
         "Flagged"},
        {"JSON in the raw text, with an inner error", error("Provider returned error", upstream(azureRaw, "Azure")),
         "Provider returned error (Azure: The request is invalid. The audio format is not supported.)"},
        {"reasons then the upstream words", error("Flagged", withReasons),
         "Flagged (harassment, violence, Azure: The request is invalid. The audio format is not supported.)"},
        {"upstream words the base already holds",
         error("Azure: the request is invalid. The audio format is not supported. Retry.", upstream(azureRaw, "Azure")),
         "Azure: the request is invalid. The audio format is not supported. Retry."},
        {"plain raw text without a provider", error("Bad", upstream("model overloaded, retry")),
         "Bad (model overloaded, retry)"},
        {"raw text over several lines", error("Bad", upstream("first line\r\n\n  second line\u2028third\n")),
         "Bad (first line   second line third)"},
        {"raw text too long", error("Bad", upstream(longLine)), "Bad (" + longLine.left(300) + "\u2026)"},
        {"an HTML page", error("Bad", upstream("  <html><body>503</body></html>")), "Bad"},
        {"a raw object searched through error",
         error("Bad", upstream(QJsonObject{{"error", QJsonObject{{"message", "deep"}}}})), "Bad (deep)"},
        {"a detail", error("Bad", upstream(QJsonObject{{"detail", "Detail text"}, {"message", 3}})),
         "Bad (Detail text)"},
        {"an inner error only", error("Bad", upstream(QJsonObject{{"innererror", QJsonObject{{"message", "inner"}}}})),
         "Bad (inner)"},
        {"a top message that holds the inner one",
         error("Bad", upstream(QJsonObject{{"message", "Quota hit: LIMIT"}, {"innerError", "limit"}})),
         "Bad (Quota hit: LIMIT)"},
        {"raw of another kind gives nothing", error("Bad", upstream(42, "Azure")), "Bad"},
        {"raw JSON without a message is the raw text", error("Bad", upstream("{\"code\":7}")), "Bad ({\"code\":7})"},
        {"no raw", error("Bad", QJsonObject{{"provider_name", "Azure"}}), "Bad"},
        {"no message", QJsonObject{{"code", 1}}, "no message"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Works on the error object alone, so no status or provider is needed here.
        EXPECT_EQ(OpenRouterHTTPError::messageOf(test.error), test.message);
    }
}

TEST(OpenRouterFailures, ARefusalByZeroRetentionNamesAModelThatKeepsNoData)
{
    // Only the name is expected in the sentence; the id must not appear there.
    ModelInfo suggestion;
    suggestion.id = "maker/quiet-model";
    suggestion.name = "Quiet Model";
    struct Case {
        Capability capability;
        std::optional<ModelInfo> suggestion;
        QString description;
    };
    // The part shared by all four sentences. It starts at the colon because the model's name comes
    // right before it, and ends with a space because the place to choose a model follows.
    const QString common = ": your OpenRouter privacy settings allow only providers that keep no data (zero data "
                           "retention), and none of its providers does. Choose a model marked Zero retention ";
    // The capability decides two things: how the refusal opens ("to transcribe with" or "the
    // request to") and which Settings page is named. A suggestion only adds "such as Quiet Model"
    // between that page and the advice on privacy, so each capability is tried with and without
    // one.
    const Case cases[] = {
        {Capability::transcription, std::nullopt,
         "OpenRouter refused to transcribe with Loud Model" + common
             + "in Settings \u2192 Transcription, or change the setting in Privacy on OpenRouter."},
        {Capability::transcription, suggestion,
         "OpenRouter refused to transcribe with Loud Model" + common
             + "in Settings \u2192 Transcription, such as Quiet Model, or change the setting in Privacy on "
               "OpenRouter."},
        {Capability::prompts, std::nullopt,
         "OpenRouter refused the request to Loud Model" + common
             + "for this prompt in Settings \u2192 Prompts, or change the setting in Privacy on OpenRouter."},
        {Capability::prompts, suggestion,
         "OpenRouter refused the request to Loud Model" + common
             + "for this prompt in Settings \u2192 Prompts, such as Quiet Model, or change the setting in Privacy on "
               "OpenRouter."},
    };
    for (const Case& test : cases) {
        const ZeroRetentionRefusal refusal("Loud Model", test.capability, test.suggestion);
        EXPECT_EQ(refusal.localizedDescription(), test.description);
        // The page is the same for each row, because changing the privacy setting helps whichever
        // model was refused.
        EXPECT_EQ(AccountLink::fixing(refusal), AccountLink::privacy());
    }
}

TEST(OpenRouterFailures, OnlyCreditsAndPrivacyHaveAPageThatFixesThem)
{
    struct Case {
        const char* name;
        // A call and not an error, because the rows use errors of unrelated types that one field
        // couldn't hold by value. Each lambda passes its error to fixing with its own type.
        std::function<std::optional<AccountLink>()> fixing;
        std::optional<AccountLink> link;
    };
    // Several rows expect no link although their error has a remedy: a rejected key and a wrong
    // region are put right in the app's Settings, not on an account page.
    const Case cases[] = {
        {"Anthropic out of credits", [] { return AccountLink::fixing(AnthropicError::outOfCredits("low")); },
         AccountLink::anthropicBilling()},
        {"Anthropic's other errors", [] { return AccountLink::fixing(AnthropicError::api(529, "Overloaded")); },
         std::nullopt},
        {"a cancellation", [] { return AccountLink::fixing(CancellationError()); }, std::nullopt},
        {"a network error", [] { return AccountLink::fixing(URLError(URLError::timedOut)); }, std::nullopt},
        {"a rejected key", [] { return AccountLink::fixing(OpenRouterError::keyRejected("OpenRouter")); },
         std::nullopt},
        {"an interrupted answer", [] { return AccountLink::fixing(OpenRouterError::interrupted("OpenRouter", "x")); },
         std::nullopt},
        {"the wrong region",
         [] { return AccountLink::fixing(OpenRouterError::wrongRegion("OpenRouter", {Region::europe}, "x")); },
         std::nullopt},
        {"zero retention", [] { return AccountLink::fixing(OpenRouterError::zeroRetention("OpenRouter", "x")); },
         AccountLink::privacy()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.fixing(), test.link);
    }
    // Ties each link to its title and target. The three for OpenRouter must use the same addresses
    // as OpenRouterAPI, while addParleyminderCredit() goes to an address with the app's own
    // scheme.
    const struct {
        AccountLink link;
        QString title;
        QUrl url;
    } links[] = {
        {AccountLink::addCredits(), "Add Credits", OpenRouterAPI::creditsPage()},
        {AccountLink::keys(), "Keys on OpenRouter", OpenRouterAPI::keysPage()},
        {AccountLink::privacy(), "Privacy on OpenRouter", OpenRouterAPI::privacyPage()},
        {AccountLink::addParleyminderCredit(), "Add Credit\u2026", QUrl("parleyminder://account")},
    };
    for (const auto& each : links) {
        EXPECT_EQ(each.link.title, each.title);
        EXPECT_EQ(each.link.url, each.url);
    }
}

TEST(OpenRouterFailures, NamesTheRegionsARestrictedKeyMayUse)
{
    struct Case {
        const char* name;
        int status;
        QString message;
        // Three outcomes have to stay apart. No value means the failure isn't about regions, an
        // empty list means it is but none of the hosts is known, and otherwise the list holds the
        // regions allowed.
        std::optional<QList<Region>> regions;
    };
    const QString eu = host(Region::europe);
    const QString us = host(Region::unitedStates);
    const QString global = host(Region::global);
    // Hosts are read after the phrase, separated by commas or spaces, with capitals and trailing
    // dots ignored. Regions keep the message's order, not that of allCases, and a repeated host
    // counts once. Words that are no known host, such as "More text", are passed over. The phrase
    // itself must match in case, and the status must be 403: the same message with 400 gives no
    // value.
    const Case cases[] = {
        {"two hosts", 403, "OpenRouter hostnames: " + eu + ", " + us + ". More text",
         QList<Region>{Region::europe, Region::unitedStates}},
        {"all three, in the message's order", 403, "OpenRouter hostnames: " + us + " " + global + "," + eu,
         QList<Region>{Region::unitedStates, Region::global, Region::europe}},
        {"a host named twice, capitals and dots", 403, "OpenRouter hostnames: " + eu.toUpper() + "..  " + eu,
         QList<Region>{Region::europe}},
        {"hosts of no region", 403, "OpenRouter hostnames: example.com", QList<Region>{}},
        {"the phrase in other case", 403, "openrouter hostnames: " + eu, std::nullopt},
        {"no phrase", 403, "Forbidden", std::nullopt},
        {"another status", 400, "OpenRouter hostnames: " + eu, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const OpenRouterHTTPError failure(test.status, QJsonObject{{"message", test.message}}, std::nullopt);
        EXPECT_EQ(failure.permittedRegions(), test.regions);
    }
    // Uses two names for each region: the form with its article in the first sentence ("the Global
    // region") and the bare title in the second ("Choose Global"), since the title is what the
    // user looks for in Settings. Three names are joined by a comma and a final "or".
    const OpenRouterError all = OpenRouterError::wrongRegion("OpenRouter", allCases<Region>(), "m");
    EXPECT_EQ(all.localizedDescription(),
              "Your OpenRouter key may only be used in the Global region, Europe or the United States. Choose Global, "
              "Europe or United States for Region in Settings \u2192 Models, then try again.");
    // A single region stands alone, without a comma or "or".
    EXPECT_EQ(OpenRouterError::wrongRegion("OpenRouter", {Region::unitedStates}, "m").localizedDescription(),
              "Your OpenRouter key may only be used in the United States. Choose United States for Region in Settings "
              "\u2192 Models, then try again.");
}
