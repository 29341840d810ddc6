#pragma once
// The client of Anthropic's API: the models a key may use, every page joined, and one
// streamed Messages request per answer, its lines handed on as they come; with the
// console's pages. A plain value built per job; its calls block and may run on any thread.

#include "Models/AnthropicHTTPError.h"
#include "Models/EngineConnection.h"
#include "Network/HTTPClient.h"

#include <QStringList>
#include <QUrl>

namespace pm {

class AnthropicAPI {
public:
    // Takes one line of a streamed answer; may throw, which ends the answer with that failure.
    using Receive = std::function<void(const QByteArray& line)>;

    static const QUrl& address();
    static const QUrl& keysPage();
    static const QUrl& billingPage();

    // Sends to the connection's address with its key, through its transport, pacing, log and clock.
    explicit AnthropicAPI(const EngineConnection& connection);

    const QUrl& baseURL() const { return m_baseURL; }
    const QString& token() const { return m_token; }
    const HTTPClient<AnthropicHTTPError>& http() const { return m_http; }

    // Every page of the list (at most 20) joined as {"data": [...]}; checked to decode
    // before it is returned, so a damaged list is never cached.
    QByteArray modelList() const;

    // One Messages request with the caller's JSON body; an answer cut after its first line
    // is AnthropicError::interrupted and is not asked for again.
    void message(const QByteArray& body, const QStringList& betas, double idleTimeout, const Receive& receive) const;

private:
    HTTPRequest request(const QString& method, const QUrl& url, const QString& accept) const;
    QUrl pageAddress(const std::optional<QString>& cursor) const;

    QUrl m_baseURL;
    QString m_token;
    HTTPClient<AnthropicHTTPError> m_http;
};

} // namespace pm
