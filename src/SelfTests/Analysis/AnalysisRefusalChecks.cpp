/*
 * Plays three refusals to the chat engine and checks that each one surfaces as an error carrying
 * the refusal's own words. The first is an HTTP 403 with an error body; the other two arrive
 * inside a stream that otherwise looks like a normal answer. The fixtures run a request against a
 * scripted reply and hand back the exception it ended in.
 */
#include "SelfTests/Analysis/AnalysisRefusalChecks.h"

#include "Models/OpenRouterError.h"
#include "SelfTests/Analysis/CaughtError.h"
#include "SelfTests/Analysis/ChatFailureFixtures.h"

#include <QJsonArray>

namespace pm {

// A request or an answer the provider or the model declines.
void AnalysisRefusalChecks::checkRefusals()
{
    using Reply = FakeChatCompletions::Reply;
    const QJsonObject flagged{
        {QStringLiteral("code"), 403},
        {QStringLiteral("message"), QStringLiteral("Input was flagged")},
        {QStringLiteral("metadata"), QJsonObject{{QStringLiteral("reasons"), QJsonArray{QStringLiteral("harassment")}},
                                                 {QStringLiteral("provider_name"), QStringLiteral("OpenAI")}}},
    };
    // The count comes along with the error because a refusal must not be sent again: exactly one
    // request is expected.
    const auto [refusalError, refusalRequests] = ChatFailureFixtures::failureAndRequests(
        ChatFailureFixtures::jsonResponse({{QStringLiteral("error"), flagged}}, 403));
    // The reasons go in brackets after the message, giving "Input was flagged (harassment)". The
    // provider's name from the metadata doesn't appear.
    check(refusalError
              && CaughtError::message(refusalError)
                     == QStringLiteral("OpenRouter declined the request: Input was flagged (harassment)")
              && refusalRequests == 1,
          QStringLiteral("403: the refusal's message, with its reasons"), CaughtError::message(refusalError));

    // The refusal's words and the finish reason come in separate chunks, so the words must be kept
    // until the stream ends.
    const std::exception_ptr filtered = ChatFailureFixtures::failure(ChatFailureFixtures::script({Reply::stream(
        {stream({chunk({}, std::nullopt, QStringLiteral("I can't help with that.")),
                 chunk({}, QStringLiteral("content_filter")), QStringLiteral("[DONE]")})})}));
    check(filtered
              && CaughtError::message(filtered) == QStringLiteral("OpenRouter declined the request: I can't help with that."),
          QStringLiteral("an answer stopped by a content filter: the model's refusal"), CaughtError::message(filtered));

    const std::exception_ptr refusedAnswer = ChatFailureFixtures::failure(ChatFailureFixtures::script({Reply::stream(
        {stream({chunk({}, std::nullopt, QStringLiteral("I won't summarize this.")), chunk({}, QStringLiteral("stop")),
                 QStringLiteral("[DONE]")})})}));
    const auto refused = CaughtError::as<OpenRouterError>(refusedAnswer);
    // Compares the typed error and not just its text; an exception of another type gives none and
    // fails.
    check(refused && *refused == OpenRouterError::refused(QStringLiteral("OpenRouter"), QStringLiteral("I won't summarize this.")),
          QStringLiteral("a refusal that ends like an answer (\"stop\", no text): the model's refusal, not an empty answer"),
          CaughtError::message(refusedAnswer));}

} // namespace pm
