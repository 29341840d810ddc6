// The analysis checks' fixtures and tools: the bytes of the chunks and streams they build, how
// they cut and read bodies, and the engine they build answering through the scripted transport.

#include "SelfTests/Analysis/AnalysisChecks.h"

#include "Analysis/ClaudeCode.h"
#include "Analysis/TextRequest.h"
#include "Models/OpenRouterAPI.h"
#include "Network/FakeChatCompletions.h"
#include "Network/HTTPRequest.h"
#include "Support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <stdexcept>

namespace pm {
namespace {

TEST(AnalysisChecksTools, ChunksAreCompactSortedAndEscapeSlashes)
{
    const struct {
        const char* name;
        QString chunk;
        QString expected;
    } cases[] = {
        {"content and a finish",
         AnalysisChecks::chunk("ok", QStringLiteral("stop")),
         R"({"choices":[{"delta":{"content":"ok","role":"assistant"},"finish_reason":"stop","index":0}],)"
         R"("id":"gen-self-test","model":"anthropic\/claude-sonnet-5.5","object":"chat.completion.chunk"})"},
        {"empty content without a finish",
         AnalysisChecks::chunk(""),
         R"({"choices":[{"delta":{"content":"","role":"assistant"},"finish_reason":null,"index":0}],)"
         R"("id":"gen-self-test","model":"anthropic\/claude-sonnet-5.5","object":"chat.completion.chunk"})"},
        {"a refusal beside the content",
         AnalysisChecks::chunk("", QStringLiteral("content_filter"), QStringLiteral("No.")),
         R"({"choices":[{"delta":{"content":"","refusal":"No.","role":"assistant"},"finish_reason":"content_filter",)"
         R"("index":0}],"id":"gen-self-test","model":"anthropic\/claude-sonnet-5.5","object":"chat.completion.chunk"})"},
        {"usage last, its keys sorted",
         AnalysisChecks::chunk("", QStringLiteral("stop"), std::nullopt, AnalysisChecks::usage()),
         R"({"choices":[{"delta":{"content":"","role":"assistant"},"finish_reason":"stop","index":0}],)"
         R"("id":"gen-self-test","model":"anthropic\/claude-sonnet-5.5","object":"chat.completion.chunk",)"
         R"("usage":{"completion_tokens":9,"completion_tokens_details":{"reasoning_tokens":0},"cost":0.00123,)"
         R"("prompt_tokens":412,"total_tokens":421}})"},
        {"non-ASCII as plain UTF-8, a line feed escaped",
         AnalysisChecks::chunk(QStringLiteral("\u00e9t\u00e9\n\"a/b\"")),
         R"({"choices":[{"delta":{"content":"été\n\"a\/b\"","role":"assistant"},"finish_reason":null,"index":0}],)"
         R"("id":"gen-self-test","model":"anthropic\/claude-sonnet-5.5","object":"chat.completion.chunk"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.chunk, c.expected) << c.name;
    EXPECT_EQ(AnalysisChecks::chunk("ok", QStringLiteral("stop")).toUtf8().size(), 185);
}

TEST(AnalysisChecksTools, StreamsOpenWithTheKeepAliveAndAddNoEndMarker)
{
    EXPECT_EQ(AnalysisChecks::stream({}), QByteArray(": OPENROUTER PROCESSING\n\n"));
    EXPECT_EQ(AnalysisChecks::stream({QStringLiteral("{\"a\":\"\u00e9\"}"), QStringLiteral("[DONE]")}),
              QByteArray(": OPENROUTER PROCESSING\n\ndata: {\"a\":\"\xc3\xa9\"}\n\ndata: [DONE]\n\n"));
}

TEST(AnalysisChecksTools, PiecesCutAnywhereAndJoinBack)
{
    const QByteArray ten = "0123456789";
    EXPECT_EQ(AnalysisChecks::pieces(ten, 3), QList<QByteArray>({"012", "345", "678", "9"}));
    EXPECT_EQ(AnalysisChecks::pieces(ten, 10), QList<QByteArray>({ten}));
    EXPECT_EQ(AnalysisChecks::pieces(ten, 11), QList<QByteArray>({ten}));
    EXPECT_EQ(AnalysisChecks::pieces(ten, 1).size(), 10);
    EXPECT_TRUE(AnalysisChecks::pieces({}, 3).isEmpty());
    // A cut inside a two-byte character keeps both halves.
    EXPECT_EQ(AnalysisChecks::pieces("\xc3\xa9", 1), QList<QByteArray>({"\xc3", "\xa9"}));
    EXPECT_THROW(AnalysisChecks::pieces(ten, 0), std::invalid_argument);
}

TEST(AnalysisChecksTools, JsonReadsOnlyAnInMemoryObject)
{
    const auto withBody = [](std::optional<HTTPRequest::Body> body) {
        HTTPRequest request;
        request.body = std::move(body);
        return AnalysisChecks::json(request);
    };
    EXPECT_EQ(withBody(HTTPRequest::Body::fromData(R"({"model":"m","stream":true})")),
              QJsonObject({{"model", "m"}, {"stream", true}}));
    EXPECT_EQ(withBody(HTTPRequest::Body::fromData("[1,2]")), std::nullopt);
    EXPECT_EQ(withBody(HTTPRequest::Body::fromData("{\"model\":")), std::nullopt);
    EXPECT_EQ(withBody(HTTPRequest::Body::fromFile("/etc/hostname")), std::nullopt);
    EXPECT_EQ(withBody(std::nullopt), std::nullopt);
}

TEST(AnalysisChecksTools, OutcomesAndFailuresAreValues)
{
    EXPECT_EQ(AnalysisChecks::outcome([] {}), nullptr);
    const std::exception_ptr error = AnalysisChecks::outcome([] { throw std::runtime_error("given"); });
    ASSERT_NE(error, nullptr);
    EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);

    const QString success = R"({"type":"result","subtype":"success","is_error":false,"result":"fine"})";
    EXPECT_EQ(AnalysisChecks::throwsFailure(success, {}, 0), std::nullopt);
    EXPECT_EQ(AnalysisChecks::throwsFailure({}, "denied", 126), ClaudeCode::Failure::failed("denied"));
    EXPECT_EQ(AnalysisChecks::throwsFailure({}, {}, 0)->kind(), ClaudeCode::Failure::Kind::unreadableOutput);
}

TEST(AnalysisChecksTools, TheSharedTranscriptIsTheWholeTestCall)
{
    const AnalysisChecks checks;
    const QByteArray bytes = checks.transcriptText().toUtf8();
    EXPECT_EQ(bytes.size(), 369);
    EXPECT_TRUE(bytes.startsWith("2026-09-26 15.00 Test call\n"));
    EXPECT_TRUE(bytes.endsWith("\n\nTranscribed with https://parleyminder.com\n"));
    EXPECT_EQ(bytes.count('\n'), 8);
}

TEST(AnalysisChecksTools, TheChatEngineSendsTheChecksKeyToOpenRouterAndReadsTheStream)
{
    const QString events[] = {AnalysisChecks::chunk(QStringLiteral("Bonjour")),
                              AnalysisChecks::chunk(QStringLiteral(" \u00e0 tous"), QStringLiteral("stop")),
                              AnalysisChecks::chunk("", std::nullopt, std::nullopt, AnalysisChecks::usage()),
                              QStringLiteral("[DONE]")};
    const QByteArray body = AnalysisChecks::stream({events[0], events[1], events[2], events[3]});
    auto fake = std::make_shared<FakeChatCompletions>(
        QList<FakeChatCompletions::Reply>{FakeChatCompletions::Reply::stream(AnalysisChecks::pieces(body, 7))});
    ChatCompletionsEngine engine = AnalysisChecks::chatEngine(fake, AnalysisChecks::sonnet());
    TextRequest request;
    request.system = QStringLiteral("S");
    request.prompt = QStringLiteral("P");
    request.transcript = QStringLiteral("T");
    request.model = AnalysisChecks::sonnet().id;
    request.effort = Effort::high;
    const TextResult result = engine.generate(request);
    EXPECT_EQ(result.text, QStringLiteral("Bonjour \u00e0 tous"));
    EXPECT_EQ(result.inputTokens, 412);
    EXPECT_EQ(result.outputTokens, 9);

    const QList<HTTPRequest> sent = fake->requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].url, QUrl(OpenRouterAPI::address().toString() + "/chat/completions"));
    EXPECT_EQ(sent[0].headers.value("Authorization"), "Bearer xq-pz-mock-key-for-chats");
    for (auto header = OpenRouterAPI::attribution().cbegin(); header != OpenRouterAPI::attribution().cend(); ++header)
        EXPECT_EQ(sent[0].headers.value(header.key()), header.value()) << header.key().toStdString();
    const std::optional<QJsonObject> json = AnalysisChecks::json(sent[0]);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->value("reasoning").toObject(), QJsonObject({{"effort", "high"}}));
    EXPECT_FALSE(json->contains("stream_options"));
    EXPECT_FALSE(json->contains("reasoning_effort"));
}

TEST(AnalysisChecksTools, SonnetIsTheChunksModel)
{
    const ModelInfo& sonnet = AnalysisChecks::sonnet();
    EXPECT_EQ(sonnet.id, "anthropic/claude-sonnet-5.5");
    EXPECT_EQ(sonnet.efforts(), QList<Effort>({Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max}));
    EXPECT_EQ(sonnet.contextLength, 1'000'000);
    EXPECT_EQ(sonnet.maxOutputTokens, 128'000);
    EXPECT_EQ(AnalysisChecks::pacing(), (HTTPPacing{3, 0.01, 0.01, 0.01, 5}));
}

} // namespace
} // namespace pm
