/*
 * Checks what a failed exchange with Gemini turns into: the error's sentence and kind, the number
 * of requests, the waits and the logged warnings. run() plays scripted answers to an HTTPClient
 * wired with the GeminiClientFailures functions and gathers the results in an ExchangeOutcome,
 * which the two table tests compare with their expectations. Waiting goes through a ManualClock,
 * whose recorded sleeps are read after the call. The last test does without a client and rethrows
 * the error that invalidResponse() hands back.
 */
#include "Transcription/GeminiClientFailures.h"

#include "Foundation/Clock.h"
#include "Network/HTTPClient.h"
#include "Network/MockTransport.h"
#include "Support/QtPrinters.h"
#include "Transcription/TranscriptionError.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

struct Exchange {
    QList<HTTPResponse> answers;  // the last one repeats
};

// A TranscriptionError fills both failure and transcriptionError, another AppError fills failure
// alone, and success leaves both empty.
struct ExchangeOutcome {
    int requests = 0;
    QList<double> sleeps;
    QStringList warnings;
    std::optional<QString> failure;  // the thrown error's sentence
    std::optional<TranscriptionError> transcriptionError;
};

ExchangeOutcome run(const Exchange& exchange)
{
    auto transport = std::make_shared<MockTransport>([answers = exchange.answers](const HTTPRequest&, int index) {
        // The clamp makes the last answer repeat: with one answer, request index 2 still reads
        // answers.at(0). The list needs at least one answer, since an empty one would give index
        // -1.
        return answers.at(std::min<qsizetype>(index, answers.size() - 1));
    });
    // The clock and the outcome are declared before the client so that they outlive it; the log
    // callback writes into outcome by reference.
    ManualClock clock;
    ExchangeOutcome outcome;
    const HTTPClient<GeminiHTTPError> client(
        GeminiClientFailures::kProvider, transport, HTTPPacing::engines(), nullptr,
        [&outcome](ActivityEntry::Level, const QString& message, const std::optional<QString>&) {
            outcome.warnings.append(message);
        },
        GeminiClientFailures::failure, GeminiClientFailures::finalError, GeminiClientFailures::invalidResponse, clock);
    const HTTPRequest request{"POST", QUrl("https://gemini.test/v1beta/interactions"), {}, {}, 30};
    try {
        client.withRetries("Transcription", [&] { return client.send(request); });
    } catch (const TranscriptionError& error) {
        // Handlers are tried in order, so TranscriptionError comes first to keep the kind and
        // provider that the AppError branch doesn't record.
        outcome.failure = error.localizedDescription();
        outcome.transcriptionError = error;
    } catch (const AppError& error) {
        outcome.failure = error.localizedDescription();
    }
    outcome.requests = transport->count();
    outcome.sleeps = clock.sleeps();
    return outcome;
}

// Takes the members of the error object without their braces: "message":"Busy" becomes
// {"error":{"message":"Busy"}}.
QByteArray googleError(const QByteArray& inside)
{
    return R"({"error":{)" + inside + "}}";
}

} // namespace

TEST(GeminiClientFailures, FinalErrorsNameGeminiAndARefusedKeyIsNotRetried)
{
    struct Case {
        HTTPResponse answer;
        int requests;
        QString failure;
        TranscriptionError::Kind kind;
    };
    // A 400 whose details give API_KEY_INVALID ends like a 401, while another 400 keeps its status
    // and message. The 502 is requested three times before it counts as final, and its HTML markup
    // stays out of the sentence.
    const Case cases[] = {
        {MockTransport::response(400, googleError(R"("message":"API key not valid. Please pass a valid API key.",)"
                                                  R"("details":[{"reason":"API_KEY_INVALID"}])")),
         1, "Gemini rejected the API key. Paste another key in Settings → Models.", TranscriptionError::Kind::invalidAPIKey},
        {MockTransport::response(401), 1, "Gemini rejected the API key. Paste another key in Settings → Models.",
         TranscriptionError::Kind::invalidAPIKey},
        {MockTransport::response(400, googleError(R"("message":"Audio format not supported")")), 1,
         "Gemini returned an error (400): Audio format not supported", TranscriptionError::Kind::api},
        {MockTransport::response(404, googleError(R"("message":"Model not found")")), 1,
         "Gemini returned an error (404): Model not found", TranscriptionError::Kind::api},
        {MockTransport::response(502, "<!DOCTYPE html><html><body>Bad Gateway</body></html>"), 3,
         "Gemini returned an error (502): bad gateway", TranscriptionError::Kind::api},
    };
    for (const Case& c : cases) {
        const ExchangeOutcome outcome = run({{c.answer}});
        EXPECT_EQ(outcome.requests, c.requests) << c.failure.toStdString();
        EXPECT_EQ(outcome.failure, c.failure);
        ASSERT_TRUE(outcome.transcriptionError);
        EXPECT_EQ(outcome.transcriptionError->kind(), c.kind);
        EXPECT_EQ(outcome.transcriptionError->provider(), "Gemini");
    }
}

TEST(GeminiClientFailures, WaitsAreGeminisDelayInABackOffAndThePacingsAfterARateLimit)
{
    struct Case {
        HTTPResponse failure;
        QList<double> sleeps;
        QString warningEnd;
    };
    // A 503 waits for Gemini's own delay, so 5.5 s is slept exactly though the warning rounds it
    // to 6, and 90 s is cut to 60. After a 429 the pacing's 65 s replaces Gemini's 30.
    const Case cases[] = {
        {MockTransport::response(503, googleError(R"("message":"Busy","details":[{"retryDelay":"5.5s"}])")), {5.5},
         "retrying in 6 s"},
        {MockTransport::response(503, googleError(R"("message":"Busy","details":[{"retryDelay":"90s"}])")), {60},
         "retrying in 60 s"},
        {MockTransport::response(429, googleError(R"("message":"Slow down","details":[{"retryDelay":"30s"}])")), {65},
         "retrying in 65 s"},
    };
    for (const Case& c : cases) {
        // The 200 ends the exchange on the second request, so one failure gives exactly one sleep
        // and one warning.
        const ExchangeOutcome outcome = run({{c.failure, MockTransport::response(200, "{}")}});
        EXPECT_FALSE(outcome.failure) << outcome.failure.value_or("").toStdString();
        EXPECT_EQ(outcome.requests, 2);
        EXPECT_EQ(outcome.sleeps, c.sleeps);
        ASSERT_EQ(outcome.warnings.size(), 1);
        EXPECT_TRUE(outcome.warnings.first().endsWith(c.warningEnd)) << outcome.warnings.first().toStdString();
    }
}

TEST(GeminiClientFailures, AnUnexpectedAnswerNamesGemini)
{
    try {
        // rethrow_exception never returns, so the test can't pass by running past this line
        // without an error.
        std::rethrow_exception(GeminiClientFailures::invalidResponse("not an HTTP response"));
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error.localizedDescription(), "Unexpected answer from Gemini: not an HTTP response");
    }
}
