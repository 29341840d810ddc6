/*
 * Plays scripted streams that break off or carry an error to a chat engine and checks what comes
 * out: the answer, or the exact error. Each fake transport holds its replies in the order the
 * requests take them, so a second reply in the script is what a retry would receive. The number of
 * requests the transport saw then tells whether the engine asked again. The checks together pin
 * one rule: an error event before any of the answer may be retried, while a connection lost after
 * the stream has begun is not. The last part covers how an error's code becomes a status, first
 * through whole streams, then by calling the reader directly.
 */
#include "SelfTests/Analysis/AnalysisBrokenStreamChecks.h"

#include "Analysis/ChatCompletionReader.h"
#include "Foundation/URLError.h"
#include "Models/AccountLink.h"
#include "Models/OpenRouterError.h"
#include "SelfTests/Analysis/CaughtError.h"
#include "SelfTests/Analysis/ChatFailureFixtures.h"

#include <QJsonObject>
#include <algorithm>

namespace pm {

namespace {

using BrokenReply = FakeChatCompletions::Reply;

// The service name given to the expected errors below, which are compared whole with the errors
// caught.
const QString kOpenRouter = QStringLiteral("OpenRouter");

// Wraps the error without throwing it, so a scripted reply can carry it and fail with it after its
// last piece.
std::exception_ptr lostConnection()
{
    return std::make_exception_ptr(URLError(URLError::networkConnectionLost));
}

// Compares the kind alone, leaving the message free. An error of another type gives an empty
// optional and so false.
bool isInterrupted(const std::exception_ptr& error)
{
    const std::optional<OpenRouterError> failure = CaughtError::as<OpenRouterError>(error);
    return failure && failure->kind() == OpenRouterError::Kind::interrupted;
}

// One means the request was not repeated, two that it was retried once.
qsizetype requestCount(const std::shared_ptr<FakeChatCompletions>& transport)
{
    return transport->requests().size();
}

// An error object and the status it stands for.
struct StatusRow {
    // The value of an event's "error" key, not the event around it, which is the form
    // ChatCompletionReader::status takes.
    QJsonObject error;
    int status;
};

// A missing answer gives false, so a failed request ends as a failed check instead of a read of an
// empty optional.
bool answered(const std::optional<TextResult>& answer, const QString& text)
{
    return answer && answer->text == text;
}

// Both ways of saying that credits ran out, the number 402 and the word payment_required, must
// lead to this same error.
OpenRouterError outOfCredits()
{
    return OpenRouterError::outOfCredits(kOpenRouter, QStringLiteral("Insufficient credits"), CreditLimit::balance());
}

// "ok", its usage and the end of the stream.
QByteArray okStream()
{
    // The usage comes in a chunk of its own, after the one that holds the text and the first
    // "stop". A reader that stopped at the finish reason would return "ok" without the cost that
    // the retry checks compare.
    return AnalysisChecks::stream({AnalysisChecks::chunk(QStringLiteral("ok"), QStringLiteral("stop")),
                                   AnalysisChecks::chunk({}, QStringLiteral("stop"), std::nullopt, AnalysisChecks::usage()),
                                   QStringLiteral("[DONE]")});
}

} // namespace

void AnalysisBrokenStreamChecks::checkBrokenStreams()
{
    // Each part scripts its own transports, so none relies on what another left behind.
    checkCutStreams();
    checkErrorEvents();
    checkErrorCodes();
}

// A stream that breaks off: an unclosed error event, an answer cut short, a connection lost.
void AnalysisBrokenStreamChecks::checkCutStreams()
{
    // In an event stream a blank line closes an event. Neither ending supplies one: the first has
    // no newline at all, the second ends the data line but not the event. The error must still be
    // read when the stream ends, or the user would be told of an interruption instead of missing
    // credits.
    for (const QByteArray& ending : {QByteArray(), QByteArrayLiteral("\n")}) {
        const auto transport = ChatFailureFixtures::script({BrokenReply::stream(
            {QByteArrayLiteral("data: {\"error\":{\"code\":402,\"message\":\"Insufficient credits\"}}") + ending})});
        const std::exception_ptr error = ChatFailureFixtures::failure(transport);
        const std::optional<OpenRouterError> failure = CaughtError::as<OpenRouterError>(error);
        // The link is checked besides the error itself, and one request shows that running out of
        // credits isn't retried.
        check(failure && *failure == outOfCredits() && failure->accountLink() == AccountLink::addCredits()
                  && requestCount(transport) == 1,
              QStringLiteral("an unclosed 402 event") + (ending.isEmpty() ? QString() : QStringLiteral(" ending in one newline"))
                  + QStringLiteral(", all the stream holds: out of credits, with Add Credits"),
              CaughtError::text(error));
    }

    // The stream ends normally, with no transport error. The missing finish reason and the missing
    // [DONE] are the signs that "Alice agr" is a part, so the reader has to notice the end by
    // itself.
    const std::exception_ptr ended = ChatFailureFixtures::failure(
        ChatFailureFixtures::script({BrokenReply::stream({stream({chunk(QStringLiteral("Alice agr"))})})}));
    const std::optional<OpenRouterError> endedError = CaughtError::as<OpenRouterError>(ended);
    check(endedError
              && *endedError
                     == OpenRouterError::interrupted(kOpenRouter, QStringLiteral("the connection closed before the answer's end")),
          QStringLiteral("a stream that ends before its answer does fails, rather than passing off a part as the whole"),
          CaughtError::message(ended));

    // Here the text arrives first and the transport fails afterwards, unlike the quiet end above.
    const auto begun = ChatFailureFixtures::script(
        {BrokenReply::streamThenFail({stream({chunk(QStringLiteral("Alice"))})}, lostConnection())});
    const std::exception_ptr lostAnswer = ChatFailureFixtures::failure(begun);
    check(isInterrupted(lostAnswer) && requestCount(begun) == 1,
          QStringLiteral("a connection lost once the answer began: not sent again (it would be paid twice)"),
          CaughtError::message(lostAnswer));

    // A line that starts with a colon is a comment in an event stream and carries no data. The
    // reader has no text at this point, yet the request still counts as taken. So "no text so far"
    // isn't enough reason to repeat it after a lost connection, though it is after a 502 event.
    const auto keptAlive = ChatFailureFixtures::script(
        {BrokenReply::streamThenFail({QByteArrayLiteral(": OPENROUTER PROCESSING\n\n")}, lostConnection())});
    const std::exception_ptr lostEarly = ChatFailureFixtures::failure(keptAlive);
    check(isInterrupted(lostEarly) && requestCount(keptAlive) == 1,
          QStringLiteral("a connection lost after only keep-alive comments: not sent again either (the provider had taken "
                         "it)"),
          CaughtError::message(lostEarly));

    // The finish reason "stop" has arrived, but neither usage nor [DONE]. From then on a lost
    // connection must not turn the answer into a failure.
    const auto finished = ChatFailureFixtures::script({BrokenReply::streamThenFail(
        {stream({chunk(QStringLiteral("Alice agrees."), QStringLiteral("stop"))})}, lostConnection())});
    check(answered(ChatFailureFixtures::answer(finished), QStringLiteral("Alice agrees.")) && requestCount(finished) == 1,
          QStringLiteral("a connection lost after the answer's end (before [DONE]) keeps the answer, which is whole"));
}

// An error event, or a failed status, before any of the answer: retried, or failing as its status would.
void AnalysisBrokenStreamChecks::checkErrorEvents()
{
    // This reply has no usage chunk, as the check that uses it compares the text and the count but
    // no cost.
    const BrokenReply okReply =
        BrokenReply::stream({stream({chunk(QStringLiteral("ok"), QStringLiteral("stop")), QStringLiteral("[DONE]")})});
    const QJsonObject badGateway{{QStringLiteral("code"), 502}, {QStringLiteral("message"), QStringLiteral("Bad gateway")}};
    // The failure is an ordinary HTTP response with status 502 here, not an event inside a stream.
    // The second request takes okReply.
    const auto gateway = ChatFailureFixtures::script(
        {BrokenReply::response(ChatFailureFixtures::jsonResponse({{QStringLiteral("error"), badGateway}}, 502)), okReply});
    // Calls the engine directly: an error thrown here leaves the method instead of becoming a
    // failed check.
    const TextResult retried = chatEngine(gateway, sonnet()).generate(ChatFailureFixtures::request());
    check(retried.text == QStringLiteral("ok") && requestCount(gateway) == 2,
          QStringLiteral("a 502 before any answer is retried"));

    // The event is cut into pieces, so the reader has to join them before it can parse the error.
    const auto disconnected = ChatFailureFixtures::script(
        {BrokenReply::stream(pieces(ChatFailureFixtures::errorEvent(502, QStringLiteral("Provider disconnected")), 5)),
         BrokenReply::stream({okStream()})});
    const std::optional<TextResult> afterDisconnect = ChatFailureFixtures::answer(disconnected);
    // The cost shows that the second stream was read on to its usage chunk, past the first "stop".
    check(answered(afterDisconnect, QStringLiteral("ok")) && afterDisconnect->cost == 0.00123
              && requestCount(disconnected) == 2,
          QStringLiteral("an error event (502) before any of the answer is retried like a 502 status, and the answer read "
                         "whole"),
          ChatFailureFixtures::countAndAnswer(*disconnected, afterDisconnect));

    // A rate limit given as an event takes the same road as the 502: the first reply fails, the
    // second is the answer.
    const auto overloaded = ChatFailureFixtures::script(
        {BrokenReply::stream({ChatFailureFixtures::errorEvent(429, QStringLiteral("Provider overloaded"))}),
         BrokenReply::stream({okStream()})});
    check(answered(ChatFailureFixtures::answer(overloaded), QStringLiteral("ok")) && requestCount(overloaded) == 2,
          QStringLiteral("a 429 event before any of the answer waits, then is retried"));

    // One reply is enough, as a bad request would fail the same way again and no second one is
    // expected.
    const auto tooLarge = ChatFailureFixtures::script(
        {BrokenReply::stream({ChatFailureFixtures::errorEvent(400, QStringLiteral("max_tokens is too large"))})});
    const std::exception_ptr badRequest = ChatFailureFixtures::failure(tooLarge);
    const std::optional<OpenRouterError> badRequestError = CaughtError::as<OpenRouterError>(badRequest);
    // The error keeps both the status and the provider's message.
    check(badRequestError
              && *badRequestError == OpenRouterError::api(kOpenRouter, 400, QStringLiteral("max_tokens is too large"))
              && requestCount(tooLarge) == 1,
          QStringLiteral("a 400 event before any of the answer fails as a 400 would, not retried"),
          CaughtError::message(badRequest));

    // A 403 becomes a refusal rather than a general api error with the number 403, so the two
    // cases differ in kind and not just in status.
    const auto guarded = ChatFailureFixtures::script(
        {BrokenReply::stream({ChatFailureFixtures::errorEvent(403, QStringLiteral("Blocked by guardrail"))})});
    const std::exception_ptr blocked = ChatFailureFixtures::failure(guarded);
    const std::optional<OpenRouterError> blockedError = CaughtError::as<OpenRouterError>(blocked);
    check(blockedError && *blockedError == OpenRouterError::refused(kOpenRouter, QStringLiteral("Blocked by guardrail"))
              && requestCount(guarded) == 1,
          QStringLiteral("a 403 event before any of the answer is a refusal"), CaughtError::message(blocked));
}

// The error codes of events that give a word rather than a status.
void AnalysisBrokenStreamChecks::checkErrorCodes()
{
    // The error shares its event with a choice that has empty content and the finish reason
    // "error". That choice must not count as the start of an answer, or the retry would be ruled
    // out.
    const auto serverError = ChatFailureFixtures::script(
        {BrokenReply::stream({stream({QStringLiteral(
             "{\"id\":\"cmpl-abc123\",\"object\":\"chat.completion.chunk\",\"error\":{\"code\":\"server_error\","
             "\"message\":\"Provider disconnected unexpectedly\"},\"choices\":[{\"index\":0,\"delta\":{\"content\":\"\"},"
             "\"finish_reason\":\"error\"}]}")})}),
         BrokenReply::stream({okStream()})});
    const std::optional<TextResult> afterServerError = ChatFailureFixtures::answer(serverError);
    check(answered(afterServerError, QStringLiteral("ok")) && afterServerError->cost == 0.00123
              && requestCount(serverError) == 2,
          QStringLiteral("an error event with \"code\": \"server_error\" before any of the answer is a provider's failure, "
                         "retried"),
          ChatFailureFixtures::countAndAnswer(*serverError, afterServerError));

    // The code is a word and the metadata holds a more exact one. The expected error is the same
    // as for the numeric 402 in checkCutStreams.
    const auto billing = ChatFailureFixtures::script({BrokenReply::stream({stream({QStringLiteral(
        "{\"error\":{\"code\":\"billing_error\",\"message\":\"Insufficient credits\",\"metadata\":{\"error_type\":"
        "\"payment_required\"}},\"choices\":[{\"index\":0,\"delta\":{\"content\":\"\"},\"finish_reason\":\"error\"}]}")})})});
    const std::optional<OpenRouterError> billingError =
        CaughtError::as<OpenRouterError>(ChatFailureFixtures::failure(billing));
    check(billingError && *billingError == outOfCredits() && requestCount(billing) == 1,
          QStringLiteral("a word code is read through its error_type: payment_required is out of credits, asked once"),
          billingError ? billingError->localizedDescription() : QStringLiteral("no error"));

    const QString code = QStringLiteral("code");
    // An unknown word alone falls back to 502. The unknown "x" gives way to the error_type
    // rate_limit_exceeded, so 429; the same word as the code itself also gives 429; the number 400
    // is taken as it is.
    const QList<StatusRow> statuses{
        {QJsonObject{{code, QStringLiteral("whatever")}}, 502},
        {QJsonObject{{code, QStringLiteral("x")},
                     {QStringLiteral("metadata"),
                      QJsonObject{{QStringLiteral("error_type"), QStringLiteral("rate_limit_exceeded")}}}},
         429},
        {QJsonObject{{code, QStringLiteral("rate_limit_exceeded")}}, 429},
        {QJsonObject{{code, 400}}, 400},
    };
    // The rows share one check, so a single wrong row fails it without being named.
    check(std::all_of(statuses.cbegin(), statuses.cend(),
                      [](const StatusRow& row) { return ChatCompletionReader::status(row.error) == row.status; }),
          QStringLiteral("an event's status: its number, else its error_type or word, else a provider's failure (502)"));
}

} // namespace pm
