#pragma once
// The raw failure of every OpenRouter-shaped answer (and of Google's model list): status,
// the composed message with the upstream provider's own words, Retry-After and the 402's
// limit facts; what the retrying client decides from, and the user-facing error it maps to.
// A plain value; thrown and caught on any thread.

#include "Models/CreditLimit.h"
#include "Models/OpenRouterAPI.h"
#include "Models/OpenRouterError.h"
#include "Network/HTTPFailure.h"

#include <QJsonObject>

namespace pm {

class OpenRouterHTTPError : public HTTPFailure {
public:
    // Never fails: a body of another shape gives its own text or the status's words.
    explicit OpenRouterHTTPError(const HTTPResponse& response);
    // An error object read from an answer or met in a streamed one, with the status to use.
    OpenRouterHTTPError(int status, const QJsonObject& error, std::optional<double> retryAfter);

    // The object's message, with its reasons and the upstream provider's message in parentheses,
    // as the service wrote them: message() is what the program may show.
    static QString messageOf(const QJsonObject& error);
    // The upstream provider's message in "metadata"."raw", named after "provider_name".
    static std::optional<QString> providerMessage(const std::optional<QJsonObject>& metadata);

    int status() const override { return m_status; }
    std::optional<double> retryAfter() const override { return m_retryAfter; }
    bool isRateLimit() const override { return m_status == 429; }
    std::optional<double> rateLimitWait() const override { return std::nullopt; }
    bool isTransient() const override;
    const std::optional<QString>& limitSource() const { return m_limitSource; }
    const std::optional<QString>& reason() const { return m_reason; }

    CreditLimit creditLimit() const;
    // The regions a 403 names through their hosts; none when it names no host at all.
    std::optional<QList<OpenRouterAPI::Region>> permittedRegions() const;
    bool isZeroRetentionRefusal() const;

    OpenRouterError error(const QString& provider) const;

    QString localizedDescription() const override;

private:
    int m_status = 0;
    std::optional<double> m_retryAfter;
    std::optional<QString> m_limitSource;
    std::optional<QString> m_reason;
};

} // namespace pm
