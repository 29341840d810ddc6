/*
 * Scripts refusals for a fake chat server and checks which out-of-credits error each one becomes,
 * which account page it points to and how many requests were made. A fixture builds the response,
 * failureAndRequests gives back the caught exception with the request count, and CaughtError turns
 * that exception into an optional the helpers here can compare. Only the in-flight refusal is
 * expected to be sent again; the other cases expect exactly one request. One case measures real
 * time, so the section can't finish at once.
 */
#include "SelfTests/Analysis/AnalysisCreditChecks.h"

#include "Models/AccountLink.h"
#include "Models/OpenRouterError.h"
#include "SelfTests/Analysis/CaughtError.h"
#include "SelfTests/Analysis/ChatFailureFixtures.h"

#include <chrono>

namespace pm {

namespace {

const QString kCreditsProvider = QStringLiteral("OpenRouter");

// The out-of-credits error with the message and the limit, pointing to the link.
bool isOutOfCredits(const std::optional<OpenRouterError>& error, const QString& message, CreditLimit limit)
{
    // The optional is tested before it is dereferenced, so a failure that yields no
    // OpenRouterError becomes a failed check instead of undefined behaviour.
    return error && *error == OpenRouterError::outOfCredits(kCreditsProvider, message, limit);
}

bool pointsTo(const std::optional<OpenRouterError>& error, const AccountLink& link)
{
    return error && error->accountLink() == link;
}

// The one refusal here that is expected to pass by itself. It is used twice: once followed by a
// good answer, once as the reply that uses up the retries.
HTTPResponse inFlightResponse()
{
    HTTPResponse response = ChatFailureFixtures::limited(
        {{QStringLiteral("limit_source"), QStringLiteral("openrouter_in_flight_budget")},
         {QStringLiteral("reason"), QStringLiteral("in_flight_budget_exhausted")}},
        QStringLiteral("Retry after in-flight requests settle"));
    // 0.3 s keeps the suite quick and can still be told from an immediate resend. The lower bound
    // on the measured wait in checkCredits has to change along with it.
    response.headers.insert(QStringLiteral("retry-after"), QStringLiteral("0.3"));
    return response;
}

} // namespace

void AnalysisCreditChecks::checkCredits()
{
    using Reply = FakeChatCompletions::Reply;
    const auto asked = &ChatFailureFixtures::failureAndRequests;
    // There is no metadata here, so neither a limit_source nor a reason: such a bare 402 must be
    // taken as the account's balance having run out.
    const QJsonObject noMetadata{{QStringLiteral("code"), 402}, {QStringLiteral("message"), QStringLiteral("Insufficient credits")}};
    const auto [balanceError, balanceRequests] =
        asked(ChatFailureFixtures::jsonResponse({{QStringLiteral("error"), noMetadata}}, 402));
    const auto balance = CaughtError::as<OpenRouterError>(balanceError);
    check(isOutOfCredits(balance, QStringLiteral("Insufficient credits"), CreditLimit::balance())
              && pointsTo(balance, AccountLink::addCredits()) && balanceRequests == 1
              && balance->localizedDescription()
                     == QStringLiteral("Your OpenRouter credits have run out (Insufficient credits). Add credits, then "
                                       "try again."),
          QStringLiteral("402: out of credits, with OpenRouter's message and where to add them, asked once"),
          CaughtError::message(balanceError));

    // The status is the same as above and only limit_source differs, so this shows that the
    // metadata picks the limit, and with it the page. Only the start of the description is
    // compared, which leaves its advice free to change.
    const auto [keyError, keyRequests] = asked(ChatFailureFixtures::limited(
        {{QStringLiteral("limit_source"), QStringLiteral("openrouter_key_limit")}}, QStringLiteral("Key limit exceeded")));
    const auto key = CaughtError::as<OpenRouterError>(keyError);
    check(isOutOfCredits(key, QStringLiteral("Key limit exceeded"), CreditLimit::key())
              && pointsTo(key, AccountLink::keys())
              && key->localizedDescription().startsWith(
                  QStringLiteral("The OpenRouter key's spending limit is used up (Key limit exceeded)."))
              && keyRequests == 1,
          QStringLiteral("402 openrouter_key_limit: the key's own limit, pointing to Keys on OpenRouter rather than "
                         "credits, asked once"),
          CaughtError::message(keyError));

    // Here limit_source names the credits, yet the expected limit is the request's and not the
    // balance's: the reason has to be looked at as well.
    const auto [costError, costRequests] =
        asked(ChatFailureFixtures::limited({{QStringLiteral("limit_source"), QStringLiteral("openrouter_credits")},
                                            {QStringLiteral("reason"), QStringLiteral("weight_exceeds_budget")}},
                                           QStringLiteral("Request too expensive for your in-flight budget")));
    const auto cost = CaughtError::as<OpenRouterError>(costError);
    check(isOutOfCredits(cost, QStringLiteral("Request too expensive for your in-flight budget"), CreditLimit::request(true))
              && cost->localizedDescription().contains(
                  QStringLiteral("Lower Longest answer in Settings \u2192 Prompts, or add credits"))
              && pointsTo(cost, AccountLink::addCredits()) && costRequests == 1,
          QStringLiteral("402 weight_exceeds_budget: this request costs too much at once, suggesting a lower Longest "
                         "answer, not retried"),
          CaughtError::message(costError));

    // The wait is the behaviour under check: the clock on the wall, not a count.
    const auto start = std::chrono::steady_clock::now();
    // The replies are given in order: the first request meets the refusal, the second gets a
    // stream holding "ok" and the end marker. A client that gave up at the refusal would leave no
    // answer and a count of 1.
    const std::shared_ptr<FakeChatCompletions> settling = ChatFailureFixtures::script(
        {Reply::response(inFlightResponse()),
         Reply::stream({stream({chunk(QStringLiteral("ok"), QStringLiteral("stop")), QStringLiteral("[DONE]")})})});
    const std::optional<TextResult> settled = ChatFailureFixtures::answer(settling);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    const qsizetype settlingRequests = settling->requests().size();
    // The wait has a lower bound only, so a slow machine can't fail the check.
    check(settled && settled->text == QStringLiteral("ok") && settlingRequests == 2 && waited.count() >= 0.3,
          QStringLiteral("402 openrouter_in_flight_budget: sent again after its Retry-After"),
          QString::number(settlingRequests) + QStringLiteral(" requests"));

    // The count of 3 is the first request and two retries. The error is compared only as the last
    // refusal leaves it, with the in-flight limit rather than the balance.
    const auto [heldError, heldRequests] = asked(inFlightResponse());
    check(isOutOfCredits(CaughtError::as<OpenRouterError>(heldError), QStringLiteral("Retry after in-flight requests settle"),
                         CreditLimit::inFlight())
              && heldRequests == 3,
          QStringLiteral("and once the retries are spent, says the credits are held for now"),
          CaughtError::message(heldError));
}

} // namespace pm
