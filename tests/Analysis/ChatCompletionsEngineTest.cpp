/*
 * Runs a ChatCompletionsEngine against a loopback server, and once against a fake transport, to
 * check what it sends and what it makes of the reply. A request is first measured against the
 * model's context, then written in the dialect of its route, sent, and its stream read into a
 * TextResult. Errors before the answer may be sent again after a wait, while later ones end the
 * call. The engine's clock records its waits, so the checks can compare them. The remaining checks
 * cover which larger model is suggested and how a retry is logged.
 */
#include "Analysis/ChatCompletionsEngine.h"
#include "Analysis/LargerModel.h"

#include "Analysis/PromptTooLong.h"
#include "EngineExchange.h"
#include "Models/OpenRouterError.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Network/FakeChatCompletions.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Server = LoopbackServer;
using Dialect = ChatCompletionsEngine::Dialect;
using EffortParameter = ChatCompletionsEngine::EffortParameter;

namespace {

// Together the first two chunks give "Hel" and "lo\n", and the checks expect "Hello": the engine
// trims the line break at the end. The usage chunk has no choices and comes after the finish
// reason, so reading must not stop at that reason.
const QByteArray kChatHel = R"({"choices":[{"delta":{"role":"assistant","content":"Hel"}}]})";
const QByteArray kChatLo = R"({"choices":[{"delta":{"content":"lo\n"}}]})";
const QByteArray kChatStop = R"({"choices":[{"delta":{},"finish_reason":"stop"}]})";
const QByteArray kUsage = R"({"choices":[],"usage":{"prompt_tokens":12,"completion_tokens":3,"cost":0.0001}})";

// Wraps an error object as it appears inside a stream or as the body of a failed response.
QByteArray error(const QByteArray& object)
{
    return "{\"error\":" + object + "}";
}

// Tiny takes 4,200 tokens; the others are what a larger model is sought among.
QList<ModelInfo> sizeModels()
{
    // The order matters: the checks take Tiny as models[0] and Big as models[1]. The two Huge
    // entries are large enough for each request here but can't be suggested, one being a free
    // variant and the other having no price.
    return {
        model("acme/tiny", "Tiny", "Acme", 4200, 0.1),
        model("acme/big", "Big", "Acme", 128000, 3),
        model("other/cheap", "Cheap", "Other", 200000, 0.5),
        model("acme/huge:free", "Huge (free)", "Acme", 1000000, 0),
        model("acme/huge", "Huge", "Acme", 1000000, std::nullopt),
    };
}

// One server and one recording clock for each case. The server gives its replies in turn, one for
// each request, so a case that expects a retry has to list two. Engines made here point to the
// clock, so they must not outlive this object.
struct ChatExchange {
    ProviderExchange exchange;
    Server server;

    explicit ChatExchange(QList<Server::Reply> replies) : server(inTurn(std::move(replies))) {}

    ChatCompletionsEngine engine(Route route = Route::openRouter, std::optional<ModelInfo> info = std::nullopt,
                                 QList<ModelInfo> alternatives = {})
    {
        // The route must be one that has a dialect. Route::anthropic and Route::claudeCode have
        // none, and dereferencing the empty optional would be undefined.
        return ChatCompletionsEngine({.baseURL = server.url("/api/v1"),
                                      .token = "sk-or-test",
                                      .info = std::move(info),
                                      .alternatives = std::move(alternatives),
                                      .transport = exchange.transport,
                                      .idleTimeout = 20,
                                      .log = exchange.log(),
                                      .clock = &exchange.clock},
                                     *Dialect::of(route));
    }
};

// Gives the error of the named type that generate() threw, or nothing. Callers assert that there
// is one before they read it.
template <typename Error>
std::optional<Error> failureOf(ChatCompletionsEngine engine, const TextRequest& request)
{
    return thrownBy<Error>([&] { engine.generate(request); });
}

} // namespace

TEST(ChatCompletionsEngine, EachRouteSpeaksItsOwnDialect)
{
    EXPECT_EQ(Dialect::of(Route::openRouter),
              (Dialect{"OpenRouter", {{"X-OpenRouter-Title", "Parleyminder"}}, EffortParameter::reasoning, false}));
    EXPECT_EQ(Dialect::of(Route::account),
              (Dialect{"Parleyminder", {{"X-OpenRouter-Title", "Parleyminder"}}, EffortParameter::reasoning, false}));
    // Of the three dialects Gemini's is the one that has to ask for usage and that names its
    // effort parameter differently. The account route differs from OpenRouter's only in the name
    // shown to the user.
    EXPECT_EQ(Dialect::of(Route::gemini), (Dialect{"Gemini", {}, EffortParameter::reasoningEffort, true}));
    EXPECT_EQ(Dialect::of(Route::anthropic), std::nullopt);
    EXPECT_EQ(Dialect::of(Route::claudeCode), std::nullopt);
}

TEST(ChatCompletionsEngine, WritesTheBodyByteForByte)
{
    // Whole bodies are compared, so the order of the keys counts: alphabetical at every level. The
    // prompt and the transcript share one user message with a blank line between them, and the
    // system message is sent even when empty. Effort::off is written as "none", whereas no effort
    // leaves the parameter out. Slashes stay unescaped and é goes out as UTF-8.
    const struct {
        const char* name;
        TextRequest request;
        std::optional<qint64> maxTokens;
        EffortParameter parameter;
        bool asksForUsage;
        QByteArray body;
    } cases[] = {
        {"OpenRouter, effort high", request("anthropic/claude-sonnet-5.5", Effort::high), std::nullopt,
         EffortParameter::reasoning, false,
         R"({"messages":[{"content":"S","role":"system"},{"content":"P\n\nT","role":"user"}],"model":"anthropic/claude-sonnet-5.5","reasoning":{"effort":"high"},"stream":true})"},
        {"Gemini, effort high", request("gemini-3-pro", Effort::high), std::nullopt, EffortParameter::reasoningEffort,
         true,
         R"({"messages":[{"content":"S","role":"system"},{"content":"P\n\nT","role":"user"}],"model":"gemini-3-pro","reasoning_effort":"high","stream":true,"stream_options":{"include_usage":true}})"},
        {"effort off, a limit", request("a/b", Effort::off), 900, EffortParameter::reasoning, false,
         R"({"max_tokens":900,"messages":[{"content":"S","role":"system"},{"content":"P\n\nT","role":"user"}],"model":"a/b","reasoning":{"effort":"none"},"stream":true})"},
        {"Gemini, effort off", request("g", Effort::off), std::nullopt, EffortParameter::reasoningEffort, false,
         R"({"messages":[{"content":"S","role":"system"},{"content":"P\n\nT","role":"user"}],"model":"g","reasoning_effort":"none","stream":true})"},
        {"no effort", request("a/b"), std::nullopt, EffortParameter::reasoningEffort, false,
         R"({"messages":[{"content":"S","role":"system"},{"content":"P\n\nT","role":"user"}],"model":"a/b","stream":true})"},
        {"empty system text", {"", "Q \"x\"", "caf\u00e9/1", "a/b", std::nullopt, std::nullopt}, std::nullopt,
         EffortParameter::reasoning, false,
         "{\"messages\":[{\"content\":\"\",\"role\":\"system\"},{\"content\":\"Q \\\"x\\\"\\n\\ncaf\xC3\xA9/1\",\"role\":\"user\"}],"
         "\"model\":\"a/b\",\"stream\":true}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatCompletionsEngine::body(c.request, c.maxTokens, c.parameter, c.asksForUsage), c.body) << c.name;
    }
}

TEST(ChatCompletionsEngine, StreamsTheAnswerThroughCurlCutEveryFiveBytes)
{
    const QByteArray comment = ": OPENROUTER PROCESSING\n\n";
    // Comments stand before, between and after the events and must add nothing to the text. Cuts
    // of five bytes split the event lines and the JSON.
    const QByteArray body = comment + events({kChatHel}) + comment + events({kChatLo, kChatStop}) + comment + events({kUsage, "[DONE]"});
    ChatExchange chat({streamed(body, 5)});
    const TextRequest asked = request("anthropic/claude-sonnet-5.5", Effort::high);

    // The second value is the time spent waiting between attempts, 0 here because the first one
    // succeeded. 12, 3 and 0.0001 come from the usage chunk.
    EXPECT_EQ(chat.engine().generate(asked), (TextResult{"Hello", 0.0, 12, 3, 0.0001, std::nullopt, std::nullopt}));

    ASSERT_EQ(chat.server.requests().size(), 1);
    const Server::Request sent = chat.server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/api/v1/chat/completions");
    EXPECT_EQ(sent.headers.value("authorization"), "Bearer sk-or-test");
    EXPECT_EQ(sent.headers.value("accept"), "text/event-stream");
    EXPECT_EQ(sent.headers.value("x-openrouter-title"), "Parleyminder");
    // Nothing is known of the model and the request sets no longest answer, so the body has no
    // max_tokens.
    EXPECT_EQ(sent.body, ChatCompletionsEngine::body(asked, std::nullopt, EffortParameter::reasoning, false));
    EXPECT_TRUE(chat.exchange.clock.sleeps().isEmpty());
}

TEST(ChatCompletionsEngine, ARequestTooLongForItsModelIsNeverSent)
{
    const QList<ModelInfo> models = sizeModels();
    ChatExchange chat({streamed(events({kChatHel, kChatStop}))});
    // 604 ASCII characters and 16 more: 218 tokens; with the 4,096 kept for the answer, more than 4,200.
    const TextRequest tooLong = request("acme/tiny", std::nullopt, 16000, QString(600, u'x'));
    // The figures below rest on this estimate: 218 + 4096 = 4314, which is 114 more than Tiny
    // takes. The 16,000 asked for as the longest answer doesn't count in full, since at most 4,096
    // are kept free.
    ASSERT_EQ(tooLong.estimatedTokens(), 218);

    const std::optional<PromptTooLong> refusal = failureOf<PromptTooLong>(chat.engine(Route::openRouter, models[0], models), tooLong);
    ASSERT_TRUE(refusal);
    // Big is suggested although Cheap costs less and takes more, because Big has the same provider
    // as Tiny.
    EXPECT_TRUE(*refusal == PromptTooLong("Tiny", 218, 4200, models[1]));
    EXPECT_EQ(refusal->localizedDescription(),
              "The transcript and the prompt come to about 218 tokens: too many for Tiny, which takes 4K tokens, answer "
              "included. Choose a model that takes more for this prompt in Settings → Prompts, such as Big (128K "
              "tokens). Nothing was sent.");
    EXPECT_TRUE(chat.server.requests().isEmpty());

    EXPECT_EQ(PromptTooLong("Tiny", 218, 4200, std::nullopt).localizedDescription(),
              "The transcript and the prompt come to about 218 tokens: too many for Tiny, which takes 4K tokens, answer "
              "included. No model in the list takes that much. Nothing was sent.");

    // The room for the answer is the longest answer when it is smaller: 218 + 500 fit.
    TextRequest shorter = tooLong;
    shorter.maxOutputTokens = 500;
    // The server's only reply is still unused, as the refused request never reached it. Now 218 +
    // 500 = 718 fits into 4,200, and the limit sent is the 500 asked for.
    chat.engine(Route::openRouter, models[0], models).generate(shorter);
    ASSERT_EQ(chat.server.requests().size(), 1);
    EXPECT_TRUE(chat.server.requests().first().body.contains(R"("max_tokens":500)"));
}

TEST(ChatCompletionsEngine, SuggestsThePricedModelThatTakesTheRequest)
{
    const QList<ModelInfo> models = sizeModels();
    // A missing suggestion becomes the word "none", so that each result can be compared as an id.
    const auto larger = [&](qint64 tokens, const QList<ModelInfo>& among) {
        const std::optional<ModelInfo> found = LargerModel::suggestion(tokens, models[0], among);
        return found ? found->id : QStringLiteral("none");
    };
    // At 4,314 tokens Big and Cheap both fit, and the provider decides. At 150,000 Big's 128,000
    // are too few, which leaves Cheap with 200,000. At 300,000 only the two Huge models are large
    // enough, and neither may be suggested. In the last line the only candidate is the model
    // itself.
    EXPECT_EQ(larger(4314, models), "acme/big");
    EXPECT_EQ(larger(150000, models), "other/cheap");
    EXPECT_EQ(larger(300000, models), "none");
    EXPECT_EQ(larger(100, {models[0]}), "none");

    // Rows with two candidates test the order of preference: provider, then a price over a mere
    // note, then the lower price, the name, and the place in the list. Rows with one candidate
    // test whether it may be suggested at all. Names compare without regard to case and with
    // digits by value, so "model 9" comes before "Model 10". A context of exactly 5,000 is enough
    // for 5,000 tokens.
    const struct {
        const char* rule;
        QList<ModelInfo> among;
        QString expected;
    } cases[] = {
        {"the same provider before a cheaper one",
         {model("z/cheap", "Cheap", "Zed", 9000, 0.01), model("a/dear", "Dear", "Acme", 9000, 20)}, "a/dear"},
        {"a price before a note", {model("a/noted", "A", "Acme", 9000, std::nullopt, "Varies"), model("a/priced", "B", "Acme", 9000, 5)},
         "a/priced"},
        {"a note without a price counts as priced", {model("a/noted", "A", "Acme", 9000, std::nullopt, "Varies")}, "a/noted"},
        {"the cheaper", {model("a/two", "A", "Acme", 9000, 2), model("a/one", "B", "Acme", 9000, 1)}, "a/one"},
        {"the name that sorts first, digits by value",
         {model("a/x", "Model 10", "Acme", 9000, 1), model("a/y", "model 9", "Acme", 9000, 1)}, "a/y"},
        {"the earlier of equals", {model("a/first", "Same", "Acme", 9000, 1), model("a/second", "Same", "Acme", 9000, 1)},
         "a/first"},
        {"never the model itself", {model("acme/tiny", "Tiny", "Acme", 9000, 1)}, "none"},
        {"never free or a variant",
         {model("a/free", "Free", "Acme", 9000, 0), model("a/b:nitro", "Nitro", "Acme", 9000, 1)}, "none"},
        {"never without a context", {model("a/open", "Open", "Acme", std::nullopt, 1)}, "none"},
        {"just large enough", {model("a/exact", "Exact", "Acme", 5000, 1)}, "a/exact"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(larger(5000, c.among), c.expected) << c.rule;
}

TEST(ChatCompletionsEngine, InStreamErrorsAreRetriedOrWordedByTheirStatus)
{
    const QByteArray whole = events({kChatHel, kChatLo, kChatStop, "[DONE]"});
    const auto inPieces = [](const QByteArray& body) { return streamed(body, 9); };
    // The error arrives inside a stream that had already begun, so its status comes from the
    // event. Before any text, 502 is sent again after 2 seconds and 429 after 65, while 400, 402
    // and 403 end the call at once. Once "Hel" has come nothing is sent again: 402 still means no
    // credits, and the rest counts as interrupted. The first row also shows that the usage of the
    // failed attempt, 99 tokens, is forgotten.
    const struct {
        const char* name;
        Server::Reply first;
        qsizetype requests;
        QList<double> sleeps;
        std::optional<OpenRouterError::Kind> failure;
        QString description;
    } cases[] = {
        {"502 before the answer: sent again, read afresh",
         inPieces(events({R"({"choices":[{"delta":{"role":"assistant","content":""}}],"usage":{"prompt_tokens":99,"cost":9}})",
                          error(R"({"code":502,"message":"Upstream down"})")})),
         2, {2}, std::nullopt, {}},
        {"429: waited out", inPieces(events({error(R"({"code":429,"message":"Slow down"})")})), 2, {65}, std::nullopt, {}},
        {"400: no retry", inPieces(events({error(R"({"code":400,"message":"Bad prompt"})")})), 1, {}, OpenRouterError::Kind::api,
         "OpenRouter returned an error (400): Bad prompt"},
        {"403: a refusal", inPieces(events({error(R"({"code":403,"message":"Flagged"})")})), 1, {}, OpenRouterError::Kind::refused, {}},
        {"a code word not in the table counts as 502", inPieces(events({error(R"({"code":"server_error","message":"Oops"})")})), 2,
         {2}, std::nullopt, {}},
        {"payment required: out of credits",
         inPieces(events({error(R"({"code":"billing","message":"Pay up","metadata":{"error_type":"payment_required"}})")})), 1, {},
         OpenRouterError::Kind::outOfCredits, {}},
        {"402 after Hel: out of credits", inPieces(events({kChatHel, error(R"({"code":402,"message":"Pay up"})")})), 1, {},
         OpenRouterError::Kind::outOfCredits, {}},
        {"500 after Hel: interrupted", inPieces(events({kChatHel, error(R"({"code":500,"message":"Model crashed"})")})), 1, {},
         OpenRouterError::Kind::interrupted, "OpenRouter's answer stopped before its end (Model crashed). Try again."},
        {"broken off after Hel", brokenOff(events({kChatHel})), 1, {}, OpenRouterError::Kind::interrupted, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole answer waits as the second reply and is used only when the engine tries again.
        ChatExchange chat({c.first, streamed(whole)});
        if (c.failure) {
            const std::optional<OpenRouterError> failure = failureOf<OpenRouterError>(chat.engine(), request("a/b"));
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->kind(), *c.failure) << failure->localizedDescription().toStdString();
            // An empty description means that the row checks the kind of the error but not its
            // wording.
            if (!c.description.isEmpty()) {
                EXPECT_EQ(failure->localizedDescription(), c.description);
            }
        } else {
            // A row without a failure must list a wait, since first() needs a list that isn't
            // empty. That wait also has to appear in the result, for example 65 after the 429.
            EXPECT_EQ(chat.engine().generate(request("a/b")),
                      (TextResult{"Hello", c.sleeps.first(), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt}));
        }
        EXPECT_EQ(chat.server.requests().size(), c.requests);
        EXPECT_EQ(chat.exchange.clock.sleeps(), c.sleeps);
    }
}

TEST(ChatCompletionsEngine, AnAnswerWhoseFinishReasonCameSurvivesABrokenConnection)
{
    // A finish reason means that the answer is whole, so the lost connection is neither an error
    // nor a cause to try again. "length" still marks it as cut short, here by the 700 tokens that
    // the request allowed.
    const struct {
        const char* name;
        QByteArray body;
        std::optional<AnswerLimit> cutShortBy;
    } cases[] = {
        {"stop", events({kChatHel, kChatLo, kChatStop}), std::nullopt},
        {"length", events({kChatHel, kChatLo, R"({"choices":[{"finish_reason":"length"}]})"}), AnswerLimit::longestAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatExchange chat({brokenOff(c.body)});
        const TextResult result = chat.engine().generate(request("a/b", std::nullopt, 700));
        EXPECT_EQ(result.text, "Hello");
        EXPECT_EQ(result.cutShortBy, c.cutShortBy);
        EXPECT_EQ(chat.server.requests().size(), 1);
    }
}

TEST(ChatCompletionsEngine, ALengthFinishIsCutShortByTheLimitSent)
{
    ModelInfo writesLittle = model("a/b", "B", "Acme", 100000, 1);
    writesLittle.maxOutputTokens = 800;
    // The smallest known limit is sent as max_tokens and blamed when the answer ends with
    // "length". A model that writes at most 800 beats the 900 asked for. A context of 5,000 less
    // about 18 tokens of request leaves 4,982, which beats 8,000. With no limit known nothing is
    // sent and the model itself is blamed.
    const struct {
        const char* name;
        std::optional<ModelInfo> info;
        std::optional<qint64> longest;
        std::optional<QByteArray> maxTokens;
        AnswerLimit cutShortBy;
    } cases[] = {
        {"no limit known", std::nullopt, std::nullopt, std::nullopt, AnswerLimit::model},
        {"the longest answer", std::nullopt, 700, "700", AnswerLimit::longestAnswer},
        {"the model's own", writesLittle, 900, "800", AnswerLimit::model},
        {"the context", model("a/b", "B", "Acme", 5000, 1), 8000, "4982", AnswerLimit::context},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatExchange chat({streamed(events({kChatHel, R"({"choices":[{"finish_reason":"length"}]})"}))});
        EXPECT_EQ(chat.engine(Route::openRouter, c.info).generate(request("a/b", std::nullopt, c.longest)).cutShortBy,
                  c.cutShortBy);
        // value(0) gives an empty request if none arrived, so the check fails with a message where
        // first() would need an entry.
        const QByteArray sent = chat.server.requests().value(0).body;
        EXPECT_EQ(sent.contains("\"max_tokens\":"), c.maxTokens.has_value()) << sent.constData();
        if (c.maxTokens) {
            EXPECT_TRUE(sent.contains("\"max_tokens\":" + *c.maxTokens)) << sent.constData();
        }
    }
}

TEST(ChatCompletionsEngine, AZeroRetentionRefusalSuggestsAModelThatKeepsNoData)
{
    const QByteArray refusal = R"({"error":{"message":"No endpoints found matching your data policy (zero data retention)."}})";
    ModelInfo keepsNothing = model("acme/private", "Private", "Acme", 128000, 4);
    keepsNothing.zeroRetention = true;
    QList<ModelInfo> models = sizeModels();
    // The only model here marked as keeping no data, and so the one that the refusal should
    // suggest.
    models.append(keepsNothing);
    // The refusal is recognised by its 404 and its wording, whether it comes as the response
    // itself or as an event in the stream. With the model's details known, the error gives its
    // name, "Big", and a suggestion. Without them it falls back to the id, "acme/big", and
    // suggests nothing, although the same alternatives were handed in.
    const struct {
        const char* name;
        Server::Reply reply;
        std::optional<ModelInfo> info;
        ZeroRetentionRefusal expected;
    } cases[] = {
        {"by status, listed", Server::reply(404, refusal), models[1], ZeroRetentionRefusal("Big", Capability::prompts, keepsNothing)},
        {"by status, unlisted", Server::reply(404, refusal), std::nullopt,
         ZeroRetentionRefusal("acme/big", Capability::prompts, std::nullopt)},
        {"inside the stream", streamed(events({R"({"error":{"code":404,"message":"zero data retention only"}})"})),
         models[1], ZeroRetentionRefusal("Big", Capability::prompts, keepsNothing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatExchange chat({c.reply});
        const std::optional<ZeroRetentionRefusal> thrown =
            failureOf<ZeroRetentionRefusal>(chat.engine(Route::openRouter, c.info, models), request("acme/big"));
        ASSERT_TRUE(thrown);
        EXPECT_TRUE(*thrown == c.expected) << thrown->localizedDescription().toStdString();
    }
}

TEST(ChatCompletionsEngine, ARetryIsToldInTheConnectionsLog)
{
    HTTPResponse limited;
    limited.status = 429;
    limited.body = error(R"({"code":429,"message":"Rate limit exceeded"})");
    // The fake transport takes the place of curl and the server: first the 429, then a whole
    // answer for the second attempt.
    const auto fake = std::make_shared<FakeChatCompletions>(QList<FakeChatCompletions::Reply>{
        FakeChatCompletions::Reply::response(limited),
        FakeChatCompletions::Reply::stream({events({kChatHel, kChatLo, kChatStop})})});
    // Declared before the engine, because the engine's log appends to it by reference and must not
    // outlive it.
    QStringList lines;
    ChatCompletionsEngine engine({.baseURL = QUrl("https://chat.invalid/v1"),
                                  .token = "sk-or-test",
                                  .transport = fake,
                                  .pacing = HTTPPacing{3, 0.01, 0.01, 0.01, 5},
                                  .idleTimeout = 20,
                                  .log = [&lines](ActivityEntry::Level, const QString& message,
                                                  const std::optional<QString>&) { lines.append(message); }},
                                 *Dialect::of(Route::openRouter));
    EXPECT_EQ(engine.generate(request("acme/model")).text, "Hello");
    // One retry gives exactly one line, and the successful attempt adds none. The size is asserted
    // first, since lines[0] needs an entry.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("rate limit")) << lines[0].toStdString();
}
