#include "Models/GeminiModels.h"
#include "Models/OpenRouterError.h"

#include "ProviderExchange.h"
#include "Core/AppInfo.h"
#include "Support/TestCertificates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace pm;
using Server = LoopbackServer;

namespace {

// Gemini's own host, reached on a loopback server that holds a certificate for it.
struct GeminiHost {
    QString host = GeminiModels::address().host();
    TestCertificates::Identity authority = TestCertificates::authority("Gemini Test CA");
    Server server;
    ProviderExchange exchange;

    explicit GeminiHost(Server::Handler handler)
        : server(std::move(handler), Server::TLS{TestCertificates::issued(host, authority, {}, "DNS:" + host), {}})
        , exchange(CurlTransport::Options{
              .certificateAuthorities = TestCertificates::writePem(authority, "gemini-ca.pem"),
              .connectTo = {QStringLiteral("%1:443:127.0.0.1:%2").arg(host).arg(server.url().port())}})
    {
    }

    QByteArray modelList()
    {
        return GeminiModels::modelList("gm-key", exchange.transport, HTTPPacing::engines(), exchange.log(),
                                       exchange.clock);
    }
};

QJsonObject model(const QString& name, const QJsonArray& methods = {"generateContent", "countTokens"})
{
    return {{"name", name}, {"supportedGenerationMethods", methods}};
}

ModelInfo geminiModel(const QString& id, const QString& name)
{
    ModelInfo info;
    info.route = Route::gemini;
    info.id = id;
    info.name = name;
    info.provider = "Google";
    info.price.note = "Billed by Google";
    info.price.currency = "USD";
    return info;
}

} // namespace

TEST(GeminiModels, AsksForEveryPageWithTheKeyAndJoinsThem)
{
    const QJsonObject first = model("models/gemini-a");
    const QJsonObject second = model("models/gemini-b");
    const QJsonObject third = model("models/gemini-c");
    GeminiHost gemini([&](const Server::Request& request) {
        // Google writes its pages out with white space; a key written with escapes is the same key.
        if (request.target == "/v1beta/models?pageSize=1000") {
            const QJsonObject page{{"models", QJsonArray{first, second}}, {"nextPageToken", "t2"}};
            return Server::reply(200, QJsonDocument(page).toJson(QJsonDocument::Indented));
        }
        if (request.target == "/v1beta/models?pageSize=1000&pageToken=t2")
            return Server::reply(200, "{\"mod\\u0065ls\": [" + json(third) + "]}");
        return Server::reply(404, "");
    });
    const QByteArray list = gemini.modelList();

    EXPECT_EQ(QJsonDocument::fromJson(list).object(), (QJsonObject{{"models", QJsonArray{first, second, third}}}));
    const QList<Server::Request> requests = gemini.server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].target, "/v1beta/models?pageSize=1000&pageToken=t2");
    for (const Server::Request& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.headers.value("x-goog-api-key"), "gm-key");
        EXPECT_EQ(request.headers.value("accept"), "application/json");
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
}

TEST(GeminiModels, StopsPagingWithoutATokenOrAfterTwentyPages)
{
    struct Case {
        const char* name;
        QJsonObject page;
        qsizetype requests;
        qsizetype models;
    };
    const QJsonArray one{model("models/gemini-x")};
    const Case cases[] = {
        {"no token", {{"models", one}}, 1, 1},
        {"an empty token", {{"models", one}, {"nextPageToken", ""}}, 1, 1},
        {"a token that isn't text", {{"models", one}, {"nextPageToken", 2}}, 1, 1},
        {"a page without models adds nothing", {{"nextPageToken", ""}}, 1, 0},
        {"a token on every page", {{"models", one}, {"nextPageToken", "again"}}, 20, 20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GeminiHost gemini([&](const Server::Request&) { return Server::reply(200, json(test.page)); });
        const QByteArray list = gemini.modelList();
        EXPECT_EQ(gemini.server.requests().size(), test.requests);
        EXPECT_EQ(QJsonDocument::fromJson(list).object().value("models").toArray().size(), test.models);
    }
}

TEST(GeminiModels, FailsTheWholeListOnAPageItCannotReadOrARefusal)
{
    struct Case {
        const char* name;
        Server::Reply secondPage;
        QString description;
    };
    const QJsonObject invalidKey{{"error",
                                  QJsonObject{{"code", 400},
                                              {"message", "API key not valid. Please pass a valid API key."},
                                              {"status", "INVALID_ARGUMENT"},
                                              {"details", QJsonArray{QJsonObject{{"reason", "API_KEY_INVALID"}}}}}}};
    const Case cases[] = {
        {"a JSON array", Server::reply(200, "[]"), "Unexpected answer from Gemini: the model list couldn't be read"},
        {"not JSON", Server::reply(200, "<html>"), "Unexpected answer from Gemini: the model list couldn't be read"},
        {"a rejected key", Server::reply(400, json(invalidKey)),
         "Gemini rejected the API key. Paste another key in Settings \u2192 Models."},
        {"another refusal", Server::reply(404, json({{"error", QJsonObject{{"message", "Not here"}}}})),
         "Gemini returned an error (404): Not here"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GeminiHost gemini([&](const Server::Request& request) {
            if (!request.target.contains("pageToken"))
                return Server::reply(200, json({{"models", QJsonArray{model("models/a")}}, {"nextPageToken", "t"}}));
            return test.secondPage;
        });
        const std::optional<OpenRouterError> error = thrownBy<OpenRouterError>([&] { gemini.modelList(); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(), test.description);
        EXPECT_EQ(gemini.server.requests().size(), 2);
    }
}

TEST(GeminiModels, ARedirectToAnotherHostNeverCarriesTheKeyThere)
{
    Server elsewhere([](const Server::Request&) { return Server::reply(200, "{\"models\":[]}"); });
    GeminiHost gemini([&](const Server::Request&) {
        return Server::reply(302, "", {{"Location", elsewhere.url("/v1beta/models").toEncoded()}});
    });
    const std::optional<OpenRouterError> error = thrownBy<OpenRouterError>([&] { gemini.modelList(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "Gemini returned an error (302): found");
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_EQ(gemini.server.requests().size(), 1);
}

TEST(GeminiModels, ReadsTheChatModelsOfTheList)
{
    QJsonObject thinking = model("models/gemini-3.5-pro");
    thinking.insert("displayName", "Gemini 3.5 Pro");
    thinking.insert("thinking", true);
    thinking.insert("inputTokenLimit", 1048576);
    thinking.insert("outputTokenLimit", 65536);
    QJsonObject plain = model("gemini-2.0-flash");
    plain.insert("displayName", "");
    plain.insert("thinking", "yes");
    plain.insert("inputTokenLimit", 0);
    plain.insert("outputTokenLimit", -3);
    const QJsonArray models{
        thinking,
        model("models/gemini-3.0-flash-image"),
        model("models/gemini-3.5-transcribe"),
        plain,
        model("models/text-embedding-005", {"embedContent", "countTextTokens"}),
        model("models/gemini-embedding-001"),
        model("models/gemma-3"),
        model("models/gemini-2.5-flash-preview-tts"),
        model("models/gemini-live-2.5-flash"),
        model("models/gemini-2.5-flash-native-audio"),
        model("models/imagen-4"),
        model("models/veo-3"),
        model("models/lyria-2"),
        model("models/aqa"),
        model("models/gemini-no-methods", {}),
        QJsonObject{{"name", "models/gemini-methods-not-a-list"}, {"supportedGenerationMethods", "generateContent"}},
        QJsonObject{{"name", ""}, {"supportedGenerationMethods", QJsonArray{"generateContent"}}},
        QJsonObject{{"supportedGenerationMethods", QJsonArray{"generateContent"}}},
        "models/gemini-as-text",
    };
    ModelInfo expectedThinking = geminiModel("gemini-3.5-pro", "Gemini 3.5 Pro");
    expectedThinking.contextLength = 1048576;
    expectedThinking.maxOutputTokens = 65536;
    expectedThinking.reasoning
        = ModelInfo::Reasoning{{Effort::minimal, Effort::low, Effort::medium, Effort::high}, std::nullopt, true};
    const QList<ModelInfo> expected{expectedThinking,
                                    geminiModel("gemini-2.0-flash", displayName(Route::gemini, "gemini-2.0-flash"))};
    EXPECT_EQ(GeminiModels::decode(json({{"models", models}})), expected);
}

TEST(GeminiModels, ADocumentWithoutAModelsListCannotBeRead)
{
    for (const QByteArray& body :
         {QByteArray("[]"), QByteArray("{}"), QByteArray("{\"models\":{}}"), QByteArray("x")}) {
        SCOPED_TRACE(body.toStdString());
        const std::optional<OpenRouterError> error = thrownBy<OpenRouterError>([&] { GeminiModels::decode(body); });
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, OpenRouterError::invalidResponse("Gemini", "the model list couldn't be read"));
    }
}

TEST(GeminiModels, BothAddressesLieOnGeminisOrigin)
{
    EXPECT_EQ(GeminiModels::address().toString(), QStringLiteral("%1/v1beta").arg(AppInfo::kGeminiOrigin));
    EXPECT_EQ(GeminiModels::chatAddress().toString(), QStringLiteral("%1/v1beta/openai").arg(AppInfo::kGeminiOrigin));
}
