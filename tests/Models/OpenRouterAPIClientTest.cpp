/*
 * Runs the OpenRouter client against a loopback HTTP server and checks both sides: the request
 * that arrives, and the value or error that the caller gets. A case usually starts a server with a
 * fixed reply, builds the client over a fresh ProviderExchange, makes one call, then reads back
 * the recorded requests. The exchange also supplies the clock, whose recorded sleeps show how long
 * the client chose to wait before asking again. Together the cases fix which failures are retried,
 * which are final at once, and how they are worded for the user.
 */
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/OpenRouterKeyStatus.h"
#include "Models/OpenRouterSliceRefusal.h"

#include "ProviderExchange.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>

using namespace pm;
using Server = LoopbackServer;
using Region = OpenRouterAPI::Region;
using ModelList = OpenRouterAPI::ModelList;

namespace {

// Builds the error object that the client reads its message from. Empty metadata is left out
// altogether, so the plain cases also test an error without that key.
QByteArray errorBody(const QString& message, const QJsonObject& metadata = {})
{
    QJsonObject error{{"message", message}};
    if (!metadata.isEmpty())
        error.insert("metadata", metadata);
    return json({{"error", error}});
}

// A token of nullopt becomes an empty string, which the client takes as having none: no
// authorization header is sent. The client gets the address of the exchange's clock, so the
// exchange has to outlive it.
OpenRouterAPI client(ProviderExchange& exchange, const Server& server, std::optional<QString> token = "sk-or-test",
                     QMap<QString, QString> headers = OpenRouterAPI::attribution(), QString provider = "OpenRouter")
{
    return OpenRouterAPI({.baseURL = server.url("/api/v1"),
                          .token = token.value_or(QString()),
                          .transport = exchange.transport,
                          .log = exchange.log(),
                          .clock = &exchange.clock},
                         std::move(provider), std::move(headers));
}

const QByteArray kTextList
    = R"({"data":[{"id":"maker/model","name":"Maker: Model","architecture":{"output_modalities":["text"]}}]})";

} // namespace

TEST(OpenRouterAPIClient, AsksForAModelListAndReturnsItByteForByte)
{
    struct Case {
        const char* name;
        ModelList list;
        std::optional<QString> token;
        QMap<QString, QString> headers;
        QByteArray target;
    };
    // The transcription list needs a filter in its query, while the text list is the plain
    // address. The case without a token also has no attribution headers, which shows that neither
    // is added behind the caller's back.
    const Case cases[] = {
        {"transcription, with a token and the attribution", ModelList::transcription, QString("sk-or-1"),
         OpenRouterAPI::attribution(), "/api/v1/models?output_modalities=transcription"},
        {"transcription, without a token",
         ModelList::transcription,
         std::nullopt,
         {},
         "/api/v1/models?output_modalities=transcription"},
        {"text, with a token", ModelList::text, QString("sk-or-2"), OpenRouterAPI::attribution(), "/api/v1/models"},
    };
    // The odd spacing, the line break and 2.50 are there to be lost if the client parsed the list
    // and wrote it out again, which would give 2.5 and other spacing.
    const QByteArray body = R"({"data":[{"id":"a/b","architecture":{"output_modalities":["text","transcription"]}}],)"
                            "\n  \"extra\" : [1, 2.50]}";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request&) { return Server::reply(200, body); });
        ProviderExchange exchange;
        EXPECT_EQ(client(exchange, server, test.token, test.headers).modelList(test.list), body);
        ASSERT_EQ(server.requests().size(), 1);
        const Server::Request request = server.requests().first();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, test.target);
        EXPECT_EQ(request.headers.value("accept"), "application/json");
        // A GET has no body, so it must not declare a content type.
        EXPECT_FALSE(request.headers.contains("content-type"));
        EXPECT_EQ(request.headers.contains("authorization"), test.token.has_value());
        if (test.token) {
            EXPECT_EQ(request.headers.value("authorization"), "Bearer " + test.token->toUtf8());
        }
        EXPECT_EQ(request.headers.value("x-openrouter-title"), test.headers.isEmpty() ? "" : "Parleyminder");
    }
}

TEST(OpenRouterAPIClient, AListThatDoesntReadIsNeverReturned)
{
    struct Case {
        const char* name;
        std::function<QByteArray(const OpenRouterAPI&)> call;
        QByteArray body;
        QString description;
    };
    // The client reads a list before handing it over, though it returns the original bytes. The
    // message names the list asked for and the precise reason: a missing key, a wrong type, or the
    // byte where parsing stopped.
    const Case cases[] = {
        {"a model list without data", [](const OpenRouterAPI& api) { return api.modelList(ModelList::text); },
         "{\"models\":[]}",
         "Unexpected answer from OpenRouter: the model list couldn't be read (\u201Cdata\u201D is missing)"},
        {"a model list that isn't JSON", [](const OpenRouterAPI& api) { return api.modelList(ModelList::text); },
         "<html>",
         "Unexpected answer from OpenRouter: the model list couldn't be read (it isn't JSON: illegal value at byte 1)"},
        {"endpoints whose data isn't a list", [](const OpenRouterAPI& api) { return api.zeroRetentionEndpoints(); },
         "{\"data\":{}}",
         "Unexpected answer from OpenRouter: the list of endpoints that keep no data couldn't be read "
         "(\u201Cdata\u201D "
         "isn't a list)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request&) { return Server::reply(200, test.body); });
        ProviderExchange exchange;
        const std::optional<OpenRouterError> error
            = thrownBy<OpenRouterError>([&] { test.call(client(exchange, server)); });
        // Stops the test when nothing was thrown, as the next line dereferences the error.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(), test.description);
        // An answer that arrived but can't be read is final: asking again would show up as a
        // second request.
        EXPECT_EQ(server.requests().size(), 1);
    }
}

TEST(OpenRouterAPIClient, AsksForTheEndpointsThatKeepNoData)
{
    const QByteArray body = R"({"data":[{"model_id":"a/b","provider_name":"Azure"}]})";
    Server server([&](const Server::Request&) { return Server::reply(200, body); });
    ProviderExchange exchange;
    // Like the model lists, this one is returned byte for byte after it has been checked.
    EXPECT_EQ(client(exchange, server).zeroRetentionEndpoints(), body);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().target, "/api/v1/endpoints/zdr");
}

TEST(OpenRouterAPIClient, SummarizesTheKeysStatus)
{
    struct Case {
        const char* name;
        QJsonObject data;
        QString summary;
        std::optional<QList<Region>> regions;
    };
    // The remaining amount is taken from limit_remaining when it is there: the weekly case shows
    // $0.00 although limit minus usage would be 1234.50. Otherwise it is limit minus usage, 10 -
    // 2.25 = 7.75, and never below zero: 10 - 12 gives $0.00. A null or absent limit shows the
    // usage instead. A reset period without a wording of its own, such as yearly, adds nothing. An
    // unknown region like "eu" is dropped, while order and duplicates are kept.
    const Case cases[] = {
        {"a monthly limit",
         {{"label", "k"}, {"limit", 100}, {"limit_remaining", 74.5}, {"limit_reset", "monthly"}, {"usage", 25.5}},
         "$74.50 left of $100.00 this month",
         std::nullopt},
        {"no limit",
         {{"label", "k"}, {"limit", QJsonValue::Null}, {"usage", 25.5}},
         "None \u00B7 $25.50 used",
         std::nullopt},
        {"a limit used up, never reset",
         {{"label", "k"}, {"limit", 10}, {"usage", 12}},
         "$0.00 left of $10.00",
         std::nullopt},
        {"a limit partly used, daily",
         {{"label", "k"}, {"limit", 10}, {"limit_reset", "daily"}, {"usage", 2.25}},
         "$7.75 left of $10.00 today",
         std::nullopt},
        {"weekly",
         {{"label", "k"}, {"limit", 1234.5}, {"limit_remaining", 0}, {"limit_reset", "weekly"}, {"usage", 0}},
         "$0.00 left of $1,234.50 this week",
         std::nullopt},
        {"another reset",
         {{"label", "k"}, {"limit", 5}, {"limit_remaining", 5}, {"limit_reset", "yearly"}, {"usage", 0}},
         "$5.00 left of $5.00",
         std::nullopt},
        {"regions",
         {{"label", "k"}, {"usage", 0}, {"allowed_data_regions", QJsonArray{"eu", "europe", "us", "us"}}},
         "None \u00B7 $0.00 used",
         QList<Region>{Region::europe, Region::unitedStates, Region::unitedStates}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request&) { return Server::reply(200, json({{"data", test.data}})); });
        ProviderExchange exchange;
        const OpenRouterKeyStatus status = client(exchange, server).keyStatus();
        EXPECT_EQ(status.summary(), test.summary);
        // An absent region list has to stay nullopt and not become an empty list, so "not stated"
        // can be told from "none allowed".
        EXPECT_EQ(status.allowedRegions(), test.regions);
        EXPECT_EQ(server.requests().first().target, "/api/v1/key");
    }
}

TEST(OpenRouterAPIClient, AKeyStatusThatDoesntReadSaysWhy)
{
    struct Case {
        QByteArray body;
        QString why;
    };
    // The label and the usage are required. The region list may be absent, but with the wrong type
    // it spoils the whole status, unlike an unknown name inside a proper list, which is merely
    // dropped. The reason gives the full path of the key, such as data.usage.
    const Case cases[] = {
        {R"({"data":{"label":"k"}})", "\u201Cdata.usage\u201D is missing"},
        {R"({"data":{"usage":1}})", "\u201Cdata.label\u201D is missing"},
        {R"({"data":{"label":"k","usage":"1"}})", "\u201Cdata.usage\u201D isn't a number"},
        {R"({"data":{"label":"k","usage":1,"allowed_data_regions":"eu"}})",
         "\u201Cdata.allowed_data_regions\u201D isn't a list of texts"},
        {R"({"label":"k","usage":1})", "\u201Cdata\u201D is missing"},
        {R"([])", "it isn't a JSON object"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body.toStdString());
        Server server([&](const Server::Request&) { return Server::reply(200, test.body); });
        ProviderExchange exchange;
        const std::optional<OpenRouterError> error
            = thrownBy<OpenRouterError>([&] { client(exchange, server).keyStatus(); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(),
                  "Unexpected answer from OpenRouter: the key's status couldn't be read (" + test.why + ")");
    }
}

TEST(OpenRouterAPIClient, ExchangesTheCodeOnceForANewKey)
{
    struct Case {
        const char* name;
        Server::Reply reply;
        std::optional<QString> key;
        QString description; // of the failure, when there is no key; %1 = the request body's size
    };
    // The key is trimmed, so a blank one counts as none, like a missing one or a number. A 400 or
    // 403 is worded as a refusal to hand over the key, while a 500, a lost connection or an answer
    // without a key reads as a connection that didn't finish. The empty reply makes the server end
    // the connection without answering.
    const Case cases[] = {
        {"a key", Server::reply(200, "{\"key\":\" sk-or-new\\n\",\"user_id\":\"u\"}"), QString("sk-or-new"), {}},
        {"a refused code", Server::reply(403, errorBody("Invalid code")), std::nullopt,
         "OpenRouter didn't hand over a key (Invalid code). Try Connect OpenRouter\u2026 again."},
        {"a bad request", Server::reply(400, errorBody("Missing verifier")), std::nullopt,
         "OpenRouter didn't hand over a key (Missing verifier). Try Connect OpenRouter\u2026 again."},
        {"a server failure", Server::reply(500, errorBody("Internal error")), std::nullopt,
         "Connecting OpenRouter didn't finish (error 500: Internal error). Try Connect OpenRouter\u2026 again."},
        {"a blank key", Server::reply(200, "{\"key\":\"  \"}"), std::nullopt,
         "Connecting OpenRouter didn't finish (the answer has no key). Try Connect OpenRouter\u2026 again."},
        {"no key", Server::reply(200, "{}"), std::nullopt,
         "Connecting OpenRouter didn't finish (the answer has no key). Try Connect OpenRouter\u2026 again."},
        {"a key that isn't text", Server::reply(200, "{\"key\":7}"), std::nullopt,
         "Connecting OpenRouter didn't finish (the answer has no key). Try Connect OpenRouter\u2026 again."},
        {"no answer at all", Server::Reply{}, std::nullopt,
         "Connecting OpenRouter didn't finish (The network connection was lost. It happened 0 s into the request to "
         "127.0.0.1, after it was sent and before any answer. (-1005 \u00B7 %1 bytes/%1 bytes)). Try Connect "
         "OpenRouter\u2026 again."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request&) { return test.reply; });
        ProviderExchange exchange;
        // Built without a token, because this call is what obtains the first one.
        const OpenRouterAPI api = client(exchange, server, std::nullopt);
        if (test.key) {
            EXPECT_EQ(api.exchange("code-1", "verifier-1"), *test.key);
        } else {
            const std::optional<OpenRouterError> error
                = thrownBy<OpenRouterError>([&] { api.exchange("code-1", "verifier-1"); });
            ASSERT_TRUE(error);
            // Checked before first() is used, which needs a non-empty list.
            ASSERT_EQ(server.requests().size(), 1);
            // The size of the body is known only once the client has written it, so it is taken
            // from the received request and put in for both places of %1: sent and total.
            const QString size = QString::number(server.requests().first().body.size());
            EXPECT_EQ(error->localizedDescription(), QString(test.description).replace("%1", size));
        }
        ASSERT_EQ(server.requests().size(), 1);
        const Server::Request request = server.requests().first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/v1/auth/keys");
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        EXPECT_EQ(
            QJsonDocument::fromJson(request.body).object(),
            (QJsonObject{{"code", "code-1"}, {"code_verifier", "verifier-1"}, {"code_challenge_method", "S256"}}));
        // Even the 500 and the lost connection are neither waited for nor repeated, unlike in the
        // calls below. With one request counted above, this shows that the code is offered a
        // single time.
        EXPECT_TRUE(exchange.clock.sleeps().isEmpty());
    }
}

TEST(OpenRouterAPIClient, StreamsAChatAnswerAndNeverAsksAgainOnceItBegan)
{
    struct Case {
        const char* name;
        Server::Reply first;
        qsizetype requests;
        QList<double> sleeps;
        std::optional<QString> failure; // the start of its description
        QList<QByteArray> lines;
    };
    const QByteArray line = "data: {\"choices\":[]}\n";
    // What decides on a retry is whether a line was already taken. A loss after the first line is
    // final, since a second answer would repeat text the caller has; a loss before it is retried
    // after 2 seconds. Held credit waits the 5 seconds that Retry-After asks for, while a request
    // that costs more than the budget can't succeed later and fails at once. A rate limit without
    // a stated wait takes 65 seconds.
    const Case cases[] = {
        {"lost after its first line",
         Server::Reply{{Server::write(Server::head(200, {}, 1000) + line)}},
         1,
         {},
         QString("OpenRouter's answer stopped before its end (The network connection was lost."),
         {line}},
        {"lost before its first line",
         Server::Reply{{Server::write(Server::head(200, {}, 1000))}},
         2,
         {2},
         std::nullopt,
         {line}},
        {"held credit",
         Server::reply(402, errorBody("Held", {{"limit_source", "openrouter_in_flight_budget"}}),
                       {{"Retry-After", "5"}}),
         2,
         {5},
         std::nullopt,
         {line}},
        {"a request too costly",
         Server::reply(402, errorBody("Too costly", {{"reason", "weight_exceeds_budget"}})),
         1,
         {},
         QString(
             "This request could cost more than your OpenRouter credits can hold at once (Too costly). Lower Longest "
             "answer in Settings \u2192 Prompts, or add credits, then try again."),
         {}},
        {"a rate limit met in the stream",
         Server::reply(200, "data: {\"error\":{\"code\":429}}\n"),
         2,
         {65},
         std::nullopt,
         {line}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::atomic<int> served = 0;
        // The first request gets the case's reply and later ones a good stream. A wrong retry
        // after a taken line would therefore leave that line twice in the result. The counter is
        // atomic as the handler may run on the server's own thread.
        Server server([&](const Server::Request&) { return ++served == 1 ? test.first : Server::reply(200, line); });
        ProviderExchange exchange;
        QList<QByteArray> lines;
        const auto chat = [&] {
            client(exchange, server).chatCompletion("{\"stream\":true}", 20, [&](const QByteArray& piece) {
                // The engine turns an error object met in the stream into a failure.
                if (piece.contains("\"error\""))
                    throw OpenRouterHTTPError(429, QJsonObject{{"message", "Rate limited"}}, std::nullopt);
                // Not reached for an error piece, since the throw comes first. Nothing has been
                // taken by then, so the rate limit may still be retried, and the result holds just
                // the line of the second answer.
                lines.append(piece);
            });
        };
        if (test.failure) {
            const std::optional<OpenRouterError> error = thrownBy<OpenRouterError>(chat);
            ASSERT_TRUE(error);
            EXPECT_TRUE(error->localizedDescription().startsWith(*test.failure))
                << error->localizedDescription().toStdString();
        } else {
            // Called bare where success is expected: an exception from it fails the test.
            chat();
        }
        EXPECT_EQ(lines, test.lines);
        EXPECT_EQ(server.requests().size(), test.requests);
        // Compares the waits asked of the exchange's clock, in order, so a changed delay is
        // noticed as well as an extra one.
        EXPECT_EQ(exchange.clock.sleeps(), test.sleeps);
        const Server::Request request = server.requests().first();
        EXPECT_EQ(request.target, "/api/v1/chat/completions");
        EXPECT_EQ(request.headers.value("accept"), "text/event-stream");
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        EXPECT_EQ(request.body, "{\"stream\":true}");
    }
}

TEST(OpenRouterAPIClient, ATranscriptionRefusedForItsSizeOrTimeIsASliceRefusalAtOnce)
{
    struct Case {
        const char* name;
        Server::Reply reply;
        std::optional<QString> refusal;
        qsizetype requests;
        QString failure; // when it isn't a slice refusal
    };
    // Refusals over size or time (413, 408, 504, 524 and the client's own time limit) become an
    // OpenRouterSliceRefusal after one request, because sending the same audio again would likely
    // meet the same limit. The reason is the status and the server's message, or a stock text when
    // the body isn't JSON, as with the 504. A 502 says nothing about the slice, so it is tried
    // three times in all and ends as an ordinary error.
    const Case cases[] = {
        {"too large", Server::reply(413, errorBody("Payload too large")), QString("413: Payload too large"), 1, {}},
        {"a request timeout", Server::reply(408, errorBody("Request timeout")), QString("408: Request timeout"), 1, {}},
        {"a gateway timeout", Server::reply(504, "<html>"), QString("504: gateway timed out"), 1, {}},
        {"Cloudflare's timeout",
         Server::reply(524, errorBody("A timeout occurred")),
         QString("524: A timeout occurred"),
         1,
         {}},
        {"a stalled answer",
         Server::Reply{{Server::stall()}},
         QString("The request timed out. It happened 1 s into the request to 127.0.0.1, after it was sent and before "
                 "any answer. (-1001 \u00B7 5 bytes/5 bytes)"),
         1,
         {}},
        {"a bad gateway", Server::reply(502, errorBody("Upstream down")), std::nullopt, 3,
         "OpenRouter returned an error (502): Upstream down"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Server server([&](const Server::Request&) { return test.reply; });
        ProviderExchange exchange;
        // The last argument is the time limit in seconds, kept at 1 so that the stalled case ends
        // soon. The body needn't be valid JSON, as the client sends it as it is; its 5 bytes are
        // the ones counted in the stalled case's message.
        const auto transcribe = [&] { client(exchange, server).transcription("{\"a\"}", 1); };
        if (test.refusal) {
            // Asks for the exact kind of exception, since callers have to tell a refused slice
            // from an ordinary failure by its type.
            const std::optional<OpenRouterSliceRefusal> refusal = thrownBy<OpenRouterSliceRefusal>(transcribe);
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->reason(), *test.refusal);
        } else {
            const std::optional<OpenRouterError> error = thrownBy<OpenRouterError>(transcribe);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->localizedDescription(), test.failure);
        }
        EXPECT_EQ(server.requests().size(), test.requests);
        EXPECT_EQ(server.requests().first().target, "/api/v1/audio/transcriptions");
    }
}

TEST(OpenRouterAPIClient, ATranscriptionsAnswerIsReturnedWhole)
{
    const QByteArray answer = "{\"text\":\"Hello\"}";
    Server server([&](const Server::Request&) { return Server::reply(200, answer); });
    ProviderExchange exchange;
    // The caller gets the JSON answer itself and not the text inside it, so reading the transcript
    // is left to the caller.
    EXPECT_EQ(client(exchange, server).transcription("{\"model\":\"m\"}", 300), answer);
    EXPECT_EQ(server.requests().first().body, "{\"model\":\"m\"}");
}
