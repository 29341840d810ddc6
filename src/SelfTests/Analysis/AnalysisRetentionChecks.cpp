/*
 * Checks how a 404 caused by the account's zero data retention setting is told apart from other
 * errors, and which model it suggests instead. The same refusal is played as an HTTP response, as
 * an event in a stream and as an event cut off at the stream's end, and each must give the same
 * typed error after a single request. Another data policy's 404, a failure midway and a lack of
 * credits follow, as cases that must not turn into that refusal. The suggestion is picked from a
 * small catalog made for this purpose.
 */
#include "SelfTests/Analysis/AnalysisRetentionChecks.h"

#include "Models/AccountLink.h"
#include "Models/Capability.h"
#include "Models/OpenRouterError.h"
#include "Models/ZeroRetentionRefusal.h"
#include "SelfTests/Analysis/CaughtError.h"
#include "SelfTests/Analysis/ChatFailureFixtures.h"

namespace pm {

namespace {

using ChatFailureFixtures::pricedModel;

const QString kZeroRetentionMessage =
    QStringLiteral("No endpoints found matching your data policy (Zero data retention). Configure: "
                   "https://openrouter.ai/settings/privacy");

// The retaining model asked for first; then a cheaper one that keeps data, a cheaper one of
// another provider that keeps none, the one to suggest, its variant and a free one.
const QList<ModelInfo>& retentionModels()
{
    // Positions matter: first() is the model asked for and at(3) the one to suggest. All the
    // others cost less than the 3.0 and 15.0 of "Private", so a choice by price alone would land
    // on a wrong one. The last argument is true for models that keep no data.
    const QString acme = QStringLiteral("Acme");
    static const QList<ModelInfo> models{
        pricedModel(QStringLiteral("acme/retaining"), QStringLiteral("Retaining"), acme, 128000, 1.0, 5.0, false),
        pricedModel(QStringLiteral("acme/cheap"), QStringLiteral("Cheap"), acme, 128000, 0.1, 0.1, false),
        pricedModel(QStringLiteral("other/private"), QStringLiteral("Other Private"), QStringLiteral("Other"), 200000, 0.05,
                    0.1, true),
        pricedModel(QStringLiteral("acme/private"), QStringLiteral("Private"), acme, 128000, 3.0, 15.0, true),
        pricedModel(QStringLiteral("acme/private:batch"), QStringLiteral("Private (batch)"), acme, 128000, 1.0, 5.0, true),
        pricedModel(QStringLiteral("acme/private-free"), QStringLiteral("Private Free"), acme, 128000, 0, 0, true),
    };
    return models;
}

bool refusedAsExpected(const std::exception_ptr& error)
{
    // Another type of exception, or no exception, gives none here and so counts as not refused.
    const std::optional<ZeroRetentionRefusal> refusal = CaughtError::as<ZeroRetentionRefusal>(error);
    // Equality covers the model's name, the use it was asked for and the suggestion, so a wrong
    // suggestion fails as well.
    return refusal
           && *refusal == ZeroRetentionRefusal(QStringLiteral("Retaining"), Capability::prompts, retentionModels().at(3));
}

// The bytes go out as one piece in one reply, with nothing added, so a caller can leave an event
// unfinished on purpose.
std::shared_ptr<FakeChatCompletions> oneStream(const QByteArray& bytes)
{
    return ChatFailureFixtures::script({FakeChatCompletions::Reply::stream({bytes})});
}

} // namespace

void AnalysisRetentionChecks::checkRetention()
{
    const QString openRouter = QStringLiteral("OpenRouter");
    const ModelInfo& retaining = retentionModels().first();
    const QJsonObject zeroRetention{
        {QStringLiteral("code"), 404},
        {QStringLiteral("message"), kZeroRetentionMessage},
        {QStringLiteral("metadata"), QJsonObject{{QStringLiteral("failed_routing_step"), QStringLiteral("Filter by Data Policy")}}},
    };
    const std::shared_ptr<FakeChatCompletions> refusing = ChatFailureFixtures::script(
        {FakeChatCompletions::Reply::response(ChatFailureFixtures::jsonResponse({{QStringLiteral("error"), zeroRetention}}, 404))});
    const std::exception_ptr refused = ChatFailureFixtures::failure(refusing, retaining, retentionModels());
    // The count must be read here, before the same transport is used again for the unlisted model
    // below.
    check(refusedAsExpected(refused) && refusing->requests().size() == 1,
          QStringLiteral("404 for zero data retention: refused, asked once, suggesting the same provider's model that "
                         "keeps no data (not a cheaper one that may keep data, a variant or a free one)"),
          CaughtError::text(refused));

    // The text is shown as a detail only for the right kind of error; for another kind the check
    // above has already given it.
    const bool isRefusal = CaughtError::as<ZeroRetentionRefusal>(refused).has_value();
    check(isRefusal
              && CaughtError::message(refused)
                     == QStringLiteral("OpenRouter refused the request to Retaining: your OpenRouter privacy settings "
                                       "allow only providers that keep no data (zero data retention), and none of its "
                                       "providers does. Choose a model marked Zero retention for this prompt in Settings "
                                       "\u2192 Prompts, such as Private, or change the setting in Privacy on OpenRouter."),
          QStringLiteral("the message names the model, Settings \u2192 Prompts, the one suggested and Privacy on OpenRouter"),
          isRefusal ? CaughtError::message(refused) : QString());

    // No catalog entry is passed for the model, though the list still holds "Private". The refusal
    // then has only the id to name the model by, and must not suggest one.
    const std::exception_ptr unlisted = ChatFailureFixtures::failure(refusing, std::nullopt, retentionModels());
    const std::optional<ZeroRetentionRefusal> unlistedRefusal = CaughtError::as<ZeroRetentionRefusal>(unlisted);
    // Without a suggestion the sentence runs straight from "Prompts" to "or change the setting",
    // so both the missing "such as" and the exact ending are checked.
    check(unlistedRefusal && *unlistedRefusal == ZeroRetentionRefusal(sonnet().id, Capability::prompts, std::nullopt)
              && !unlistedRefusal->localizedDescription().contains(QStringLiteral("such as"))
              && unlistedRefusal->localizedDescription().endsWith(
                  QStringLiteral("in Settings \u2192 Prompts, or change the setting in Privacy on OpenRouter.")),
          QStringLiteral("for a model the catalog doesn't list: its id, and no suggestion"), CaughtError::message(unlisted));

    // The code 404 now stands inside an event of the stream, so the refusal has to be recognized
    // from the event's contents.
    const std::shared_ptr<FakeChatCompletions> eventFirst = oneStream(ChatFailureFixtures::errorEvent(404, kZeroRetentionMessage));
    const std::exception_ptr asEvent = ChatFailureFixtures::failure(eventFirst, retaining, retentionModels());
    check(refusedAsExpected(asEvent) && eventFirst->requests().size() == 1,
          QStringLiteral("the same 404 as an error event before the answer: the same refusal, not sent again"),
          CaughtError::text(asEvent));

    // The blank line that ends a server-sent event is missing, so the reader has to handle what is
    // left over when the stream ends. The message also lacks the "Configure" sentence and there is
    // no metadata, so recognition can't depend on either.
    const std::shared_ptr<FakeChatCompletions> unclosed = oneStream(QByteArrayLiteral(
        "data: {\"error\":{\"code\":404,\"message\":\"No endpoints found matching your data policy (Zero data retention).\"}}"));
    const std::exception_ptr atEnd = ChatFailureFixtures::failure(unclosed, retaining, retentionModels());
    check(refusedAsExpected(atEnd) && unclosed->requests().size() == 1,
          QStringLiteral("and as an event the stream doesn't close, read at its end"), CaughtError::text(atEnd));

    // Begins just like the zero retention message and differs in the brackets, so matching on
    // "data policy" alone would take it for the wrong refusal.
    const QString training = QStringLiteral("No endpoints found matching your data policy (Paid model training).");
    const std::exception_ptr otherPolicy = ChatFailureFixtures::failure(ChatFailureFixtures::script(
        {FakeChatCompletions::Reply::response(ChatFailureFixtures::jsonResponse(
            {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), 404}, {QStringLiteral("message"), training}}}},
            404))}));
    const std::optional<OpenRouterError> policyError = CaughtError::as<OpenRouterError>(otherPolicy);
    // The error must keep the code and the message as they were received.
    check(policyError && *policyError == OpenRouterError::api(openRouter, 404, training),
          QStringLiteral("another data policy's 404 is OpenRouter's error, as before"), CaughtError::message(otherPolicy));

    // The first chunk has already delivered text when the error comes. The request must not be
    // repeated after that, and the error says the answer stopped and gives the provider's reason.
    const std::shared_ptr<FakeChatCompletions> midway = oneStream(stream(
        {chunk(QStringLiteral("Alice")),
         QStringLiteral("{\"error\":{\"code\":502,\"message\":\"Provider disconnected unexpectedly\"},\"choices\":[{\"index\":"
                        "0,\"delta\":{\"content\":\"\"},\"finish_reason\":\"error\"}]}")}));
    const std::exception_ptr stopped = ChatFailureFixtures::failure(midway);
    check(stopped
              && CaughtError::message(stopped)
                     == QStringLiteral("OpenRouter's answer stopped before its end (Provider disconnected unexpectedly). "
                                       "Try again.")
              && midway->requests().size() == 1,
          QStringLiteral("an error event midway fails, naming it"), CaughtError::message(stopped));

    // The code is in the event and the list of choices is empty, so the error has to be found
    // without any choice to read.
    const std::shared_ptr<FakeChatCompletions> creditEvent =
        oneStream(stream({QStringLiteral("{\"error\":{\"code\":402,\"message\":\"Key limit reached\"},\"choices\":[]}")}));
    const std::optional<OpenRouterError> credits =
        CaughtError::as<OpenRouterError>(ChatFailureFixtures::failure(creditEvent));
    // The error must offer the link for adding credits, and a second request is ruled out by the
    // count.
    check(credits && credits->accountLink() == AccountLink::addCredits() && creditEvent->requests().size() == 1,
          QStringLiteral("a 402 inside the stream is out of credits too, asked once"));
}

} // namespace pm
