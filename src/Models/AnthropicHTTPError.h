#pragma once
// Anthropic's failure as the retrying client reads it: from an answer outside 2xx or from
// an error event met in a streamed answer. 429 and 529 are waited out, preferring the
// server's Retry-After. A plain value; thrown and caught on any thread.

#include "Models/AnthropicError.h"
#include "Network/HTTPFailure.h"

#include <QJsonObject>

namespace pm {

class AnthropicHTTPError : public HTTPFailure {
public:
    // Never fails: a body without Anthropic's error object gives its own text or the
    // status's words.
    explicit AnthropicHTTPError(const HTTPResponse& response);
    // The error object of a stream's error event; its "type" stands for the status.
    static AnthropicHTTPError fromEvent(const QJsonObject& error);

    int status() const override { return m_status; }
    std::optional<double> retryAfter() const override { return m_retryAfter; }
    bool isRateLimit() const override { return m_status == 429 || m_status == 529; }
    std::optional<double> rateLimitWait() const override { return m_retryAfter; }
    bool isTransient() const override { return isTransientStatus(m_status); }

    // The user-facing error of this failure.
    AnthropicError error() const;

    QString localizedDescription() const override;

private:
    AnthropicHTTPError(int status, QString message, std::optional<double> retryAfter);

    int m_status;
    std::optional<double> m_retryAfter;
};

} // namespace pm
