#pragma once
// The client of OpenRouter's API and of every server of its shape (the account's model API,
// Gemini's chat endpoint): model lists, endpoints that keep no data, the key's status, the
// connect flow's code exchange, streamed chat answers and transcriptions; with OpenRouter's
// fixed addresses, the header that names the application, and its data regions.
// A plain value built per job; its calls block and may run on any thread. The constants
// are made once on first use.

#include "Foundation/RawValue.h"
#include "Models/EngineConnection.h"
#include "Network/HTTPClient.h"

#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace pm {

class OpenRouterHTTPError;
struct OpenRouterKeyStatus;

class OpenRouterAPI {
public:
    enum class Region { global, europe, unitedStates };
    // Which of OpenRouter's model lists.
    enum class ModelList { transcription, text };

    using Client = HTTPClient<OpenRouterHTTPError>;
    // Takes one line of a streamed answer; may throw, which ends the answer with that failure.
    using Receive = std::function<void(const QByteArray& line)>;

    // The Global region's API base.
    static const QUrl& address();
    static const QUrl& creditsPage();
    static const QUrl& keysPage();
    static const QUrl& privacyPage();
    // The headers that name the application, and no other.
    static const QMap<QString, QString>& attribution();

    // The first region, in case order, whose host equals the text without regard to case.
    static std::optional<Region> regionFromHost(const QString& host);

    // Sends to the connection's address through its transport, pacing, log and clock; its
    // token is sent as "Bearer", and an empty one sends no Authorization. provider: "OpenRouter",
    // "Gemini", or the product's name for the account route. headers: sent with every request.
    OpenRouterAPI(const EngineConnection& connection, QString provider, QMap<QString, QString> headers,
                  std::function<void(bool waiting)> onRateLimit = {});

    const QUrl& baseURL() const { return m_baseURL; }
    const std::optional<QString>& token() const { return m_token; }
    const QString& provider() const { return m_provider; }
    const QMap<QString, QString>& headers() const { return m_headers; }
    const Client& http() const;

    // The list's raw bytes, returned only when they read as a model list.
    QByteArray modelList(ModelList list) const;
    // The raw bytes of the endpoints that keep no data, returned only when they read.
    QByteArray zeroRetentionEndpoints() const;
    OpenRouterKeyStatus keyStatus() const;
    // The new API key for the connect flow's code; sent once, never retried.
    QString exchange(const QString& code, const QString& verifier) const;
    // Streams the answer line by line; one cut after its first line is interrupted and not
    // asked for again.
    void chatCompletion(const QByteArray& body, double idleTimeout, const Receive& receive) const;
    // The answer's raw bytes; a slice refused for its size or duration, or timed out, throws
    // OpenRouterSliceRefusal at once.
    QByteArray transcription(const QByteArray& body, double timeout) const;

private:
    HTTPRequest request(const QString& method, const QUrl& url, const std::optional<QByteArray>& body = {}) const;
    QByteArray read(const QString& label, const QUrl& url) const;
    [[noreturn]] void throwExchangeFailure() const;

    QUrl m_baseURL;
    std::optional<QString> m_token;
    QString m_provider;
    QMap<QString, QString> m_headers;
    std::shared_ptr<const Client> m_http;  // immutable, shared by copies
};

QString rawValue(OpenRouterAPI::Region region);
QString title(OpenRouterAPI::Region region);       // localized, for Settings
QString inSentence(OpenRouterAPI::Region region);  // localized, follows "in" in a sentence
QString host(OpenRouterAPI::Region region);
QUrl address(OpenRouterAPI::Region region);

template <>
QList<OpenRouterAPI::Region> allCases<OpenRouterAPI::Region>();

QString rawValue(OpenRouterAPI::ModelList list);

template <>
QList<OpenRouterAPI::ModelList> allCases<OpenRouterAPI::ModelList>();

} // namespace pm
