/*
 * Feeds streamed chat completions to a ChatCompletionReader in small pieces and checks the answer,
 * or the error, that comes out. read() takes bytes as they arrive and can throw on an error event;
 * finish() then gives the text, finish reason and usage, or throws if the answer was refused or
 * broke off. The helpers fold both outcomes into one variant, so a table can list answers and
 * errors side by side. A separate check covers how an error object is turned into an HTTP-like
 * status.
 */
#include "Analysis/ChatCompletionReader.h"

#include "EngineExchange.h"
#include "Models/OpenRouterError.h"
#include "Models/OpenRouterHTTPError.h"
#include "Support/QtPrinters.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <variant>

using namespace pm;
using namespace pm::test;
using ChatAnswer = ChatCompletionReader::Answer;
using Usage = ChatCompletionReader::Usage;

namespace {

const QString kProvider = QStringLiteral("OpenRouter");

// Text that isn't a JSON object gives an empty object here, not a failure.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// What finish() gave, or the OpenRouterError that read() or finish() threw.
std::variant<ChatAnswer, OpenRouterError> chatOutcome(const QByteArray& body, qsizetype piece = 7)
{
    ChatCompletionReader reader(kProvider);
    try {
        // The default of 7 bytes makes lines, JSON and characters of several bytes fall across
        // calls to read(). The last piece is cut to what is left, as sliced() must not run past
        // the end: 16 bytes go as 7, 7 and 2.
        for (qsizetype at = 0; at < body.size(); at += piece)
            reader.read(QByteArrayView(body).sliced(at, std::min(piece, body.size() - at)));
        return reader.finish();
    } catch (const OpenRouterError& error) {
        return error;
    }
}

// The kind is asserted before the value is taken, since std::get throws on the wrong alternative.
// A failed ASSERT leaves only this helper, so the caller's loop goes on to its next case.
void expectOutcome(const std::variant<ChatAnswer, OpenRouterError>& got, const std::variant<ChatAnswer, OpenRouterError>& expected)
{
    if (const OpenRouterError* error = std::get_if<OpenRouterError>(&got)) {
        ASSERT_TRUE(std::holds_alternative<OpenRouterError>(expected)) << error->localizedDescription().toStdString();
        EXPECT_TRUE(*error == std::get<OpenRouterError>(expected)) << error->localizedDescription().toStdString();
        return;
    }
    ASSERT_TRUE(std::holds_alternative<ChatAnswer>(expected)) << "answered " << std::get<ChatAnswer>(got).text.toStdString();
    EXPECT_EQ(std::get<ChatAnswer>(got), std::get<ChatAnswer>(expected));
}

} // namespace

TEST(ChatCompletionReader, AssemblesTheAnswerHoweverTheStreamIsCut)
{
    // The body mixes a comment line, an é written as a JSON escape and an è as two raw UTF-8
    // bytes, which pieces of one byte split. One event holds two choices, whose texts are joined.
    // Usage comes twice and the later one stands: 12 prompt tokens, not 1.
    const QByteArray body = ": OPENROUTER PROCESSING\r\n\r\n"
        + events({R"({"choices":[{"delta":{"role":"assistant","content":"Caf\u00e9 "}}]})",
                  "{\"choices\":[{\"delta\":{\"content\":\"cr\xC3\xA8me\"}},{\"delta\":{\"content\":\"!\"}}],"
                  "\"usage\":{\"prompt_tokens\":1}}",
                  R"({"choices":[{"delta":{},"finish_reason":"stop"}]})",
                  R"({"choices":[],"usage":{"prompt_tokens":12,"completion_tokens":3,"cost":0.0001}})", "[DONE]"});
    const ChatAnswer expected{QString::fromUtf8("Café crème!"), QStringLiteral("stop"), Usage{12, 3, 0.0001}};
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(64), body.size()}) {
        SCOPED_TRACE(piece);
        expectOutcome(chatOutcome(body, piece), expected);
    }
}

TEST(ChatCompletionReader, ChunksThatDontReadAreSkipped)
{
    // A chunk is skipped whole: "ok" is missing from the answer because the usage beside it has a
    // cost that is no number. Null for the finish reason, the delta or the usage counts as absent,
    // so the last two chunks still give "Yes" and "length".
    const QByteArray body = events({"not json", "[1,2]", R"({"choices":"many"})",
                                    R"({"choices":[{"delta":{"content":7}}]})", R"({"choices":[1]})",
                                    R"({"choices":[{"delta":{"content":"ok"}}],"usage":{"cost":"free"}})",
                                    R"({"choices":[{"delta":{"content":"Yes"},"finish_reason":null}]})",
                                    R"({"choices":[{"delta":null,"finish_reason":"length"}],"usage":null})"});
    expectOutcome(chatOutcome(body), ChatAnswer{"Yes", QStringLiteral("length"), std::nullopt});
}

TEST(ChatCompletionReader, AStatusStandsForEveryErrorObject)
{
    // The sources are tried in order: a whole-number code, as a number or as a string, then a
    // known error_type, then the code as the name of a type, and last 502. So "503" wins outright,
    // "timeout" beside "payment_required" gives 402 and not 504, and "rate_limit_exceeded" beside
    // an unknown type gives 429. A string may carry a sign but no space, and 12.5 is no status.
    const struct {
        QByteArray error;
        int status;
    } cases[] = {
        {R"({"code":429,"message":"slow down"})", 429},
        {R"({"code":"503"})", 503},
        {R"({"code":"-1"})", -1},
        {R"({"code":"+418"})", 418},
        {R"({"code":500,"metadata":{"error_type":"refusal"}})", 500},
        {R"({"code":"moderation","metadata":{"error_type":"refusal"}})", 403},
        {R"({"code":"rate_limit_exceeded","metadata":{"error_type":"no such type"}})", 429},
        {R"({"code":"timeout","metadata":{"error_type":"payment_required"}})", 402},
        {R"({"code":"server_error"})", 502},
        {R"({"code":""})", 502},
        {R"({"code":" 42"})", 502},
        {R"({"code":"4 2"})", 502},
        {R"({"code":"+"})", 502},
        {R"({"code":12.5})", 502},
        {R"({"code":null,"metadata":"timeout"})", 502},
        {R"({})", 502},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatCompletionReader::status(object(c.error)), c.status) << c.error.constData();

    const std::pair<const char*, int> table[] = {
        {"context_length_exceeded", 400}, {"max_tokens_exceeded", 400}, {"token_limit_exceeded", 400},
        {"string_too_long", 400}, {"invalid_request", 400}, {"invalid_prompt", 400}, {"invalid_image", 400},
        {"image_too_large", 400}, {"image_too_small", 400}, {"unsupported_image_format", 400},
        {"image_download_failed", 400}, {"authentication", 401}, {"payment_required", 402},
        {"permission_denied", 403}, {"content_policy_violation", 403}, {"refusal", 403}, {"not_found", 404},
        {"image_not_found", 404}, {"precondition_failed", 412}, {"payload_too_large", 413}, {"unprocessable", 422},
        {"rate_limit_exceeded", 429}, {"server", 500}, {"unmapped", 500}, {"provider_unavailable", 502},
        {"provider_overloaded", 503}, {"timeout", 504},
    };
    for (const auto& [type, status] : table) {
        // The fallback of 0 makes a type missing from the table fail here. Without it the next
        // checks would show only the general 502, which is also the right status of
        // "provider_unavailable".
        EXPECT_EQ(ChatCompletionReader::errorTypeStatus().value(type, 0), status) << type;
        EXPECT_EQ(ChatCompletionReader::status(QJsonObject{{"metadata", QJsonObject{{"error_type", type}}}}), status) << type;
        // The same word has to give the same status whether it stands in error_type or in code.
        EXPECT_EQ(ChatCompletionReader::status(QJsonObject{{"code", type}}), status) << type;
    }
}

TEST(ChatCompletionReader, AnErrorBeforeTheAnswerIsAStatusAndEmptiesTheReader)
{
    ChatCompletionReader reader(kProvider);
    // The first chunk has a role, empty text and usage, which don't yet count as part of an
    // answer. The error after it is therefore thrown with its status, 502, and not as an
    // interrupted answer.
    const QByteArray first = events({R"({"choices":[{"delta":{"role":"assistant","content":""}}],"usage":{"prompt_tokens":99}})",
                                     R"({"error":{"code":502,"message":"Upstream down"}})",
                                     R"({"choices":[{"delta":{"content":"never read"}}]})"});
    try {
        reader.read(first);
        // ADD_FAILURE() lets the test go on, so the reuse of the reader below is checked even when
        // nothing was thrown.
        ADD_FAILURE() << "no failure";
    } catch (const OpenRouterHTTPError& failure) {
        EXPECT_EQ(failure.status(), 502);
        EXPECT_EQ(failure.message(), "Upstream down");
    }
    // Nothing of the failed answer stays: neither its usage nor its later events.
    reader.read(events({R"({"choices":[{"delta":{"content":"Fresh"},"finish_reason":"stop"}]})"}));
    EXPECT_EQ(reader.finish(), (ChatAnswer{"Fresh", QStringLiteral("stop"), std::nullopt}));
}

TEST(ChatCompletionReader, EachWayAnAnswerEndsOrBreaksOff)
{
    const QByteArray hel = R"({"choices":[{"delta":{"content":"Hel"}}]})";
    // Either the end mark or a finish reason completes an answer; with neither it was cut off. A
    // refusal counts when the text is blank or the content filter stopped the answer, and is
    // trimmed: "  Not this.\n" gives "Not this.". After some text or a finish reason an error
    // means an interruption, except 402, which keeps its own meaning. The last two bodies end
    // without the blank line that closes an event, yet the error in them is still reported with
    // its status.
    const struct {
        const char* name;
        QByteArray body;
        std::variant<ChatAnswer, OpenRouterError> expected;
    } cases[] = {
        {"the end mark without a finish reason", events({hel, "[DONE]"}), ChatAnswer{"Hel", std::nullopt, std::nullopt}},
        {"a finish reason without the end mark", events({hel, R"({"choices":[{"finish_reason":"stop"}]})"}),
         ChatAnswer{"Hel", QStringLiteral("stop"), std::nullopt}},
        {"cut off", events({hel}),
         OpenRouterError::interrupted(kProvider, "the connection closed before the answer's end")},
        {"the provider failed", events({hel, R"({"choices":[{"finish_reason":"error"}]})", "[DONE]"}),
         OpenRouterError::interrupted(kProvider, "the provider failed while writing it")},
        {"filtered with a refusal",
         events({R"({"choices":[{"delta":{"refusal":"  Not this.\n"},"finish_reason":"content_filter"}]})"}),
         OpenRouterError::refused(kProvider, "Not this.")},
        {"filtered without a word", events({hel, R"({"choices":[{"finish_reason":"content_filter"}]})"}),
         OpenRouterError::refused(kProvider, "a content filter stopped the answer")},
        {"only a refusal, stopped",
         events({R"({"choices":[{"delta":{"content":" ","refusal":"I won't."},"finish_reason":"stop"}]})", "[DONE]"}),
         OpenRouterError::refused(kProvider, "I won't.")},
        {"a refusal beside text", events({R"({"choices":[{"delta":{"content":"Hi","refusal":"no"},"finish_reason":"stop"}]})"}),
         ChatAnswer{"Hi", QStringLiteral("stop"), std::nullopt}},
        {"an error after part of the answer", events({hel, R"({"error":{"code":500,"message":"Model crashed"}})"}),
         OpenRouterError::interrupted(kProvider, "Model crashed")},
        {"credits gone after part of the answer", events({hel, R"({"error":{"code":402,"message":"No credits"}})"}),
         OpenRouterHTTPError(402, object(R"({"message":"No credits"})"), std::nullopt).error(kProvider)},
        {"an error after the finish reason", events({R"({"choices":[{"finish_reason":"stop"}]})",
                                                     R"({"error":{"code":429,"message":"Slow"}})"}),
         OpenRouterError::interrupted(kProvider, "Slow")},
        {"an error event never closed", "data: {\"error\":{\"code\":400,\"message\":\"Bad prompt\"}}",
         OpenRouterError::api(kProvider, 400, "Bad prompt")},
        {"a rate limit never closed", "data: {\"error\":{\"code\":429,\"message\":\"Slow\"}}\n",
         OpenRouterError::api(kProvider, 429, "Slow")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectOutcome(chatOutcome(c.body), c.expected);
    }
}
