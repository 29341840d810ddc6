#include "Models/AnthropicAPI.h"
#include "Models/AnthropicModels.h"

#include "ProviderExchange.h"
#include "Core/AppInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>

using namespace pm;
using Server = LoopbackServer;

namespace {

QByteArray anthropicErrorBody(const QString& type, const QString& message)
{
    return json({{"type", "error"}, {"error", QJsonObject{{"type", type}, {"message", message}}}});
}

AnthropicAPI anthropicClient(ProviderExchange& exchange, const Server& server, HTTPPacing pacing = HTTPPacing::engines())
{
    return AnthropicAPI({.baseURL = server.url("/v1"),
                         .token = "sk-ant-test",
                         .transport = exchange.transport,
                         .pacing = pacing,
                         .log = exchange.log(),
                         .clock = &exchange.clock});
}

ModelInfo anthropicModel(const QString& id, const QString& name)
{
    ModelInfo model;
    model.route = Route::anthropic;
    model.id = id;
    model.name = name;
    model.provider = "Anthropic";
    model.price.note = "Billed by Anthropic";
    model.price.currency = "USD";
    return model;
}

} // namespace

TEST(AnthropicAPI, AsksForEveryPageWithTheKeyAndJoinsThem)
{
    const QJsonObject first{{"id", "m-1"}, {"display_name", "Model One"}};
    const QJsonObject second{{"id", "m-2"}, {"display_name", "Model Two"}};
    const QJsonObject third{{"id", "m-3"}, {"display_name", "Model Three"}};
    Server server([&](const Server::Request& request) {
        if (request.target == "/v1/models?limit=1000")
            return Server::reply(200,
                                 json({{"data", QJsonArray{first, second}}, {"has_more", true}, {"last_id", "m-2"}}));
        if (request.target == "/v1/models?limit=1000&after_id=m-2")
            return Server::reply(200, json({{"data", QJsonArray{third}}, {"has_more", false}, {"last_id", "m-3"}}));
        return Server::reply(404, "");
    });
    ProviderExchange exchange;
    const QByteArray list = anthropicClient(exchange, server).modelList();

    EXPECT_EQ(QJsonDocument::fromJson(list).object(), (QJsonObject{{"data", QJsonArray{first, second, third}}}));
    const QList<Server::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const Server::Request& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.headers.value("x-api-key"), "sk-ant-test");
        EXPECT_EQ(request.headers.value("anthropic-version"), "2023-06-01");
        EXPECT_EQ(request.headers.value("accept"), "application/json");
        EXPECT_TRUE(request.body.isEmpty());
    }
    EXPECT_EQ(requests[1].target, "/v1/models?limit=1000&after_id=m-2");
    EXPECT_EQ(AnthropicModels::decode(list).size(), 3);
}

TEST(AnthropicAPI, StopsPagingWithoutATrueHasMoreAndALastIDOrAfterTwentyPages)
{
    struct Case {
        const char* name;
        QJsonObject page;
        qsizetype requests;
    };
    const QJsonArray data{QJsonObject{{"id", "m"}}};
    const Case cases[] = {
        {"has_more false", {{"data", data}, {"has_more", false}, {"last_id", "m"}}, 1},
        {"has_more absent", {{"data", data}, {"last_id", "m"}}, 1},
        {"has_more not a boolean", {{"data", data}, {"has_more", "true"}, {"last_id", "m"}}, 1},
        {"last_id absent", {{"data", data}, {"has_more", true}}, 1},
        {"last_id empty", {{"data", data}, {"has_more", true}, {"last_id", ""}}, 1},
        {"always more", {{"data", data}, {"has_more", true}, {"last_id", "m"}}, 20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request&) { return Server::reply(200, json(test.page)); });
        ProviderExchange exchange;
        const QByteArray list = anthropicClient(exchange, server).modelList();
        EXPECT_EQ(server.requests().size(), test.requests);
        EXPECT_EQ(QJsonDocument::fromJson(list).object().value("data").toArray().size(), test.requests);
    }
}

TEST(AnthropicAPI, ReadsTheModelListIntoModelValues)
{
    const QJsonArray data{
        QJsonObject{{"id", "claude-opus-9"},
                    {"display_name", "Claude Opus 9"},
                    {"max_input_tokens", 200000},
                    {"max_tokens", 64000},
                    {"capabilities",
                     QJsonObject{{"effort",
                                  QJsonObject{{"supported", true},
                                              {"minimal", QJsonObject{{"supported", false}}},
                                              {"low", QJsonObject{{"supported", true}}},
                                              {"medium", QJsonObject{{"supported", false}}},
                                              {"high", QJsonObject{{"supported", true}}}}}}}},
        QJsonObject{{"id", "claude-haiku-5"}, {"max_input_tokens", 0}, {"max_tokens", -1}},
        QJsonObject{
            {"id", "claude-sonnet-8"},
            {"display_name", ""},
            {"max_input_tokens", 1.5},
            {"capabilities",
             QJsonObject{{"effort", QJsonObject{{"supported", false}, {"high", QJsonObject{{"supported", true}}}}}}}},
        QJsonObject{
            {"id", "claude-none-1"},
            {"capabilities",
             QJsonObject{{"effort", QJsonObject{{"supported", true}, {"none", QJsonObject{{"supported", true}}}}}}}},
        QJsonObject{{"display_name", "No id"}},
        QJsonObject{{"id", ""}},
        QJsonObject{{"id", 7}},
        "claude-as-text",
    };
    ModelInfo opus = anthropicModel("claude-opus-9", "Claude Opus 9");
    opus.contextLength = 200000;
    opus.maxOutputTokens = 64000;
    opus.reasoning = ModelInfo::Reasoning{{Effort::low, Effort::high}, std::nullopt, false};
    const QList<ModelInfo> expected{
        opus,
        anthropicModel("claude-haiku-5", displayName(Route::anthropic, "claude-haiku-5")),
        anthropicModel("claude-sonnet-8", displayName(Route::anthropic, "claude-sonnet-8")),
        anthropicModel("claude-none-1", displayName(Route::anthropic, "claude-none-1")),
    };
    EXPECT_EQ(AnthropicModels::decode(json({{"data", data}})), expected);
    EXPECT_EQ(AnthropicModels::decode(json({{"data", QJsonArray()}})), QList<ModelInfo>());
}

TEST(AnthropicAPI, AListThatIsNotAnObjectWithADataListCannotBeRead)
{
    for (const QByteArray& body :
         {QByteArray("[]"), QByteArray("{}"), QByteArray("{\"data\":{}}"), QByteArray("<html>")}) {
        SCOPED_TRACE(body.toStdString());
        const std::optional<AnthropicError> error = thrownBy<AnthropicError>([&] { AnthropicModels::decode(body); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(), "Unexpected answer from Anthropic: the model list couldn't be read");
    }
}

TEST(AnthropicAPI, AnUnreadablePageFailsTheWholeList)
{
    std::atomic<int> served = 0;
    Server server([&](const Server::Request&) {
        return ++served == 1 ? Server::reply(200, json({{"data", QJsonArray{}}, {"has_more", true}, {"last_id", "x"}}))
                             : Server::reply(200, "[]");
    });
    ProviderExchange exchange;
    const std::optional<AnthropicError> error = thrownBy<AnthropicError>([&] { anthropicClient(exchange, server).modelList(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, AnthropicError::invalidResponse("the model list couldn't be read"));
}

TEST(AnthropicAPI, TurnsEveryRefusalIntoASentence)
{
    struct Case {
        const char* name;
        Server::Reply reply;
        QString description;
        std::optional<QString> reason;
        QList<double> sleeps;
        QStringList lines;
    };
    const QString credit = "Your credit balance is too low to access the Anthropic API.";
    const Case cases[] = {
        {"out of credits",
         Server::reply(400, anthropicErrorBody("invalid_request_error", credit)),
         "Your Anthropic credit balance is too low. Add credits in the Claude Console, then try again.",
         "Anthropic said: \u201C" + credit + "\u201D",
         {},
         {}},
        {"another 400",
         Server::reply(400, anthropicErrorBody("invalid_request_error", "max_tokens: too large")),
         "Anthropic returned an error (400): max_tokens: too large",
         std::nullopt,
         {},
         {}},
        {"a 402",
         Server::reply(402, anthropicErrorBody("billing_error", "Billing")),
         "Your Anthropic credit balance is too low. Add credits in the Claude Console, then try again.",
         QString("Anthropic said: \u201CBilling\u201D"),
         {},
         {}},
        {"a rejected key",
         Server::reply(401, anthropicErrorBody("authentication_error", "invalid x-api-key")),
         "Anthropic rejected the API key. Paste another key in Settings \u2192 Models.",
         std::nullopt,
         {},
         {}},
        {"overloaded on every try",
         Server::reply(529, anthropicErrorBody("overloaded_error", "Overloaded")),
         "Anthropic is overloaded. Try again in a few minutes.",
         QString("Anthropic said: \u201COverloaded\u201D"),
         {65, 65},
         {"Reading Anthropic's models found Anthropic overloaded (529 Overloaded); retrying in 65 s",
          "Reading Anthropic's models found Anthropic overloaded (529 Overloaded); retrying in 65 s"}},
        {"rate limited with a Retry-After",
         Server::reply(429, anthropicErrorBody("rate_limit_error", "Slow down"), {{"Retry-After", "90"}}),
         "Anthropic's rate limit was reached (Slow down). Try again in a minute.",
         std::nullopt,
         {90, 90},
         {"Reading Anthropic's models hit Anthropic's rate limit (429 Slow down); retrying in 90 s",
          "Reading Anthropic's models hit Anthropic's rate limit (429 Slow down); retrying in 90 s"}},
        {"an HTML page",
         Server::reply(502, "<html><body>Bad Gateway</body></html>"),
         "Anthropic returned an error (502): bad gateway",
         std::nullopt,
         {2, 4},
         {"Reading Anthropic's models failed (502 bad gateway); retrying in 2 s",
          "Reading Anthropic's models failed (502 bad gateway); retrying in 4 s"}},
        {"plain text",
         Server::reply(418, "  I'm a teapot\n"),
         "Anthropic returned an error (418): I'm a teapot",
         std::nullopt,
         {},
         {}},
        {"an error without a message",
         Server::reply(400, json({{"error", QJsonObject{{"type", "x"}}}})),
         "Anthropic returned an error (400): no message",
         std::nullopt,
         {},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request&) { return test.reply; });
        ProviderExchange exchange;
        const std::optional<AnthropicError> error
            = thrownBy<AnthropicError>([&] { anthropicClient(exchange, server).modelList(); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(), test.description);
        EXPECT_EQ(error->failureReason(), test.reason);
        EXPECT_EQ(exchange.clock.sleeps(), test.sleeps);
        EXPECT_EQ(exchange.lines, test.lines);
        EXPECT_EQ(server.requests().size(), test.sleeps.size() + 1);
    }
}

TEST(AnthropicAPI, AStreamErrorEventStandsForTheStatusOfItsType)
{
    struct Case {
        QJsonObject event;
        int status;
        QString message;
    };
    const Case cases[] = {
        {{{"type", "invalid_request_error"}, {"message", "bad"}}, 400, "bad"},
        {{{"type", "authentication_error"}, {"message", "key"}}, 401, "key"},
        {{{"type", "billing_error"}, {"message", "money"}}, 402, "money"},
        {{{"type", "permission_error"}, {"message", "no"}}, 403, "no"},
        {{{"type", "not_found_error"}, {"message", "gone"}}, 404, "gone"},
        {{{"type", "request_too_large"}, {"message", "big"}}, 413, "big"},
        {{{"type", "rate_limit_error"}, {"message", "slow"}}, 429, "slow"},
        {{{"type", "api_error"}, {"message", "oops"}}, 500, "oops"},
        {{{"type", "timeout_error"}, {"message", "late"}}, 504, "late"},
        {{{"type", "overloaded_error"}, {"message", "Overloaded"}}, 529, "Overloaded"},
        {{{"type", "brand_new_error"}, {"message", "new"}}, 500, "new"},
        {{{"message", "untyped"}}, 500, "untyped"},
        {{{"type", "overloaded_error"}, {"message", 5}}, 529, "no message"},
    };
    for (const Case& test : cases) {
        const AnthropicHTTPError failure = AnthropicHTTPError::fromEvent(test.event);
        EXPECT_EQ(failure.status(), test.status) << json(test.event).toStdString();
        EXPECT_EQ(failure.message(), test.message);
        EXPECT_EQ(failure.retryAfter(), std::nullopt);
    }
}

TEST(AnthropicAPI, SendsOneMessagesRequestAndHandsOnEachLine)
{
    struct Case {
        const char* name;
        QStringList betas;
        QByteArray betaHeader; // none when empty
    };
    const Case cases[] = {
        {"without betas", {}, {}},
        {"with betas", {"context-1m-2025-08-07", "interleaved-thinking"}, "context-1m-2025-08-07,interleaved-thinking"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([](const Server::Request&) {
            return Server::reply(200, "event: message_start\ndata: {}\n\nevent: message_stop\n");
        });
        ProviderExchange exchange;
        QList<QByteArray> lines;
        anthropicClient(exchange, server).message("{\"model\":\"m\"}", test.betas, 45, [&](const QByteArray& line) {
            lines.append(line);
        });
        EXPECT_EQ(lines, (QList<QByteArray>{"event: message_start\n", "data: {}\n", "\n", "event: message_stop\n"}));
        ASSERT_EQ(server.requests().size(), 1);
        const Server::Request request = server.requests().first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/v1/messages");
        EXPECT_EQ(request.body, "{\"model\":\"m\"}");
        EXPECT_EQ(request.headers.value("x-api-key"), "sk-ant-test");
        EXPECT_EQ(request.headers.value("anthropic-version"), "2023-06-01");
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        EXPECT_EQ(request.headers.value("accept"), "text/event-stream");
        EXPECT_EQ(request.headers.contains("anthropic-beta"), !test.betaHeader.isEmpty());
        EXPECT_EQ(request.headers.value("anthropic-beta"), test.betaHeader);
    }
}

TEST(AnthropicAPI, AnAnswerCutAfterItsFirstLineIsInterruptedAndNotAskedForAgain)
{
    const QByteArray line = "event: message_start\n";
    Server server(
        [&](const Server::Request&) { return Server::Reply{{Server::write(Server::head(200, {}, 1000) + line)}}; });
    ProviderExchange exchange;
    QList<QByteArray> lines;
    const std::optional<AnthropicError> error = thrownBy<AnthropicError>(
        [&] { anthropicClient(exchange, server).message("{}", {}, 30, [&](const QByteArray& piece) { lines.append(piece); }); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AnthropicError::Kind::interrupted);
    EXPECT_EQ(error->localizedDescription(),
              "Anthropic's answer stopped before its end (The network connection was lost. It happened 0 s into the "
              "request to 127.0.0.1, while the answer was coming. (-1005 \u00B7 HTTP/1.1 \u00B7 2 bytes/2 bytes)). "
              "Try again.");
    EXPECT_EQ(lines, QList<QByteArray>{line});
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(exchange.clock.sleeps().isEmpty());
}

TEST(AnthropicAPI, AnAnswerThatFailsBeforeItsFirstLineIsAskedForAgain)
{
    struct Case {
        const char* name;
        Server::Reply first;
        QList<double> sleeps;
    };
    const Case cases[] = {
        {"a connection cut before any line", Server::Reply{{Server::write(Server::head(200, {}, 1000))}}, {2}},
        {"an overloaded error event", Server::reply(200, "event: error\n"), {65}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::atomic<int> served = 0;
        Server server([&](const Server::Request&) {
            return ++served == 1 ? test.first : Server::reply(200, "event: message_stop\n");
        });
        ProviderExchange exchange;
        QList<QByteArray> lines;
        anthropicClient(exchange, server).message("{}", {}, 30, [&](const QByteArray& line) {
            // The engine turns an error event into Anthropic's failure.
            if (line == "event: error\n")
                throw AnthropicHTTPError::fromEvent({{"type", "overloaded_error"}, {"message", "Overloaded"}});
            lines.append(line);
        });
        EXPECT_EQ(lines, QList<QByteArray>{"event: message_stop\n"});
        EXPECT_EQ(server.requests().size(), 2);
        EXPECT_EQ(exchange.clock.sleeps(), test.sleeps);
    }
}

TEST(AnthropicAPI, ConsolePagesAndTheAPIAddress)
{
    EXPECT_EQ(AnthropicAPI::address().toString(), QStringLiteral("https://%1/v1").arg(AppInfo::kAnthropicAPIHost));
    EXPECT_EQ(AnthropicAPI::keysPage().toString(),
              QStringLiteral("https://%1/settings/keys").arg(AppInfo::kAnthropicConsoleHost));
    EXPECT_EQ(AnthropicAPI::billingPage().toString(),
              QStringLiteral("https://%1/settings/billing").arg(AppInfo::kAnthropicConsoleHost));
}
