// A service that repeats a key or token the program holds: every provider's failure, from an
// answer, a streamed error or the gateway, and the retry lines the client logs, carry the key
// only masked, its first 4 and last 4 characters around "…".

#include "Foundation/SecretMask.h"
#include "Models/AnthropicHTTPError.h"
#include "Models/CredentialStore.h"
#include "Models/GeminiHTTPError.h"
#include "Models/MemorySecrets.h"
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/ParleyminderGateway.h"
#include "Network/MockTransport.h"

#include "Support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// Saved in the keyring (here in memory) and set in the environment, for every credential.
const QString kSavedOpenRouter = QStringLiteral("sk-or-v1-maskSaved0123456789abcdef0123456789");
const QString kEnvironmentOpenRouter = QStringLiteral("sk-or-v1-maskEnv9876543210fedcba9876543210");
const QString kGeminiKey = QStringLiteral("AIzaSyMaskGemini0123456789abcdefghijk");
const QString kAnthropicKey = QStringLiteral("sk-ant-api03-maskAnthropic0123456789-abcdef");
const QString kToken = QStringLiteral("pmt_maskAccountToken_0123456789abcdef");

const QStringList kAll{kSavedOpenRouter, kEnvironmentOpenRouter, kGeminiKey, kAnthropicKey, kToken};

class ServiceMessageMasking : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto saved = std::make_shared<MemorySecrets>(QHash<Credential, QString>{
            {Credential::openRouter, kSavedOpenRouter}, {Credential::anthropic, kAnthropicKey}});
        const CredentialStore store{saved,
                                    {{"OPENROUTER_API_KEY", " " + kEnvironmentOpenRouter + "\n"},
                                     {"GEMINI_API_KEY", kGeminiKey},
                                     {"PARLEYMINDER_ACCOUNT_TOKEN", kToken}}};
        // The program holds what it reads: the saved OpenRouter key wins, the environment's is held all the same.
        for (const Credential credential : allCases<Credential>())
            (void)store.secret(credential);
    }

    // Whether the text holds 12 characters of any of the keys.
    static bool leaks(const QString& text)
    {
        for (const QString& key : kAll) {
            for (qsizetype from = 0; from + SecretMask::kLongestPiece <= key.size(); ++from) {
                if (text.contains(QStringView(key).mid(from, SecretMask::kLongestPiece)))
                    return true;
            }
        }
        return false;
    }
};

HTTPResponse answer(int status, const QJsonObject& body)
{
    return MockTransport::response(status, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                   {{"content-type", "application/json"}});
}

QJsonObject serverErrorWith(const QString& message)
{
    return {{"error", QJsonObject{{"code", 500}, {"message", message}, {"type", "api_error"}}}};
}

} // namespace

TEST_F(ServiceMessageMasking, EveryProvidersFailureCarriesTheKeyOnlyMasked)
{
    const auto repeating = [](const QString& key) { return QStringLiteral("Upstream failed for the key ") + key; };
    const QJsonObject upstream{
        {"code", 502},
        {"message", "Provider returned error"},
        {"metadata", QJsonObject{{"provider_name", "Upstream"},
                                 {"raw", "{\"error\":{\"message\":\"bad key " + kEnvironmentOpenRouter + "\"}}"}}}};
    const struct {
        const char* source;
        std::function<QStringList()> texts;
        QString masked;
    } cases[] = {
        {"OpenRouter's answer",
         [&] {
             const OpenRouterHTTPError failure(answer(500, serverErrorWith(repeating(kSavedOpenRouter))));
             return QStringList{failure.message(), failure.localizedDescription(),
                                failure.error("OpenRouter").localizedDescription()};
         },
         "sk-o…6789"},
        {"OpenRouter's answer in plain text",
         [&] {
             const OpenRouterHTTPError failure(MockTransport::response(500, repeating(kToken).toUtf8()));
             return QStringList{failure.message(), failure.error("Parleyminder").localizedDescription()};
         },
         "pmt_…cdef"},
        {"an upstream provider's raw words in a streamed error",
         [&] {
             const OpenRouterHTTPError failure(502, upstream, std::nullopt);
             return QStringList{failure.message(), failure.error("OpenRouter").localizedDescription()};
         },
         "sk-o…3210"},
        {"Gemini's answer",
         [&] {
             const GeminiHTTPError failure(answer(400, serverErrorWith("API key not valid: " + kGeminiKey)));
             return QStringList{failure.message(), failure.localizedDescription()};
         },
         "AIza…hijk"},
        {"Anthropic's answer",
         [&] {
             const AnthropicHTTPError failure(answer(500, serverErrorWith(repeating(kAnthropicKey))));
             return QStringList{failure.message(), failure.localizedDescription(), failure.error().localizedDescription()};
         },
         "sk-a…cdef"},
        {"Anthropic's streamed error",
         [&] {
             const AnthropicHTTPError failure =
                 AnthropicHTTPError::fromEvent({{"type", "api_error"}, {"message", repeating(kAnthropicKey)}});
             return QStringList{failure.message(), failure.localizedDescription()};
         },
         "sk-a…cdef"},
        {"the gateway's answer",
         [&] {
             const auto transport = std::make_shared<MockTransport>(
                 [&](const HTTPRequest&, int) { return answer(500, serverErrorWith(repeating(kToken))); });
             try {
                 ParleyminderGateway(QUrl("https://gateway.test/"), transport).account(kToken);
             } catch (const ParleyminderGateway::Failure& failure) {
                 return QStringList{failure.text(), failure.localizedDescription()};
             }
             return QStringList{"no failure"};
         },
         "pmt_…cdef"},
    };
    for (const auto& c : cases) {
        const QStringList texts = c.texts();
        for (const QString& text : texts) {
            EXPECT_FALSE(leaks(text)) << c.source << ": " << text.toStdString();
            EXPECT_TRUE(text.contains(c.masked)) << c.source << ": " << text.toStdString();
        }
    }
}

TEST_F(ServiceMessageMasking, TheRetryLinesAndTheFinalErrorCarryTheKeyOnlyMasked)
{
    const auto transport = std::make_shared<MockTransport>([](const HTTPRequest&, int) {
        return answer(500, serverErrorWith("Upstream failed for the key " + kSavedOpenRouter));
    });
    QStringList logged;
    const OpenRouterAPI api(
        {.baseURL = QUrl("https://openrouter.test/api/v1/"),
         .token = kSavedOpenRouter,
         .transport = transport,
         .pacing = {3, 0.001, 0.001, 0.001, 1},
         .log = [&](ActivityEntry::Level, const QString& message,
                    const std::optional<QString>& details) { logged.append(message + details.value_or(QString())); }},
        "OpenRouter", {});
    try {
        api.transcription("{}", 10);
        ADD_FAILURE() << "no failure";
    } catch (const AppError& error) {
        logged.append(error.localizedDescription());
    }
    EXPECT_EQ(transport->count(), 3);
    ASSERT_EQ(logged.size(), 3) << logged.join('\n').toStdString();
    for (const QString& line : logged) {
        EXPECT_FALSE(leaks(line)) << line.toStdString();
        EXPECT_TRUE(line.contains("Upstream failed for the key sk-o…6789")) << line.toStdString();
    }
}
