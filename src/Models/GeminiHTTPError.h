#pragma once
// Gemini's answer outside 2xx as the retrying client reads it: status, what Gemini said,
// the wait it asked for and whether the key was refused. Only 429 is a rate limit, waited
// out with the pacing's own delay. A plain value; thrown and caught on any thread.

#include "Network/HTTPFailure.h"
#include "Network/HTTPResponse.h"

namespace pm {

class GeminiHTTPError : public HTTPFailure {
public:
    // Never fails: a body that isn't Gemini's error JSON gives its own text or the
    // status's words.
    explicit GeminiHTTPError(const HTTPResponse& response);

    int status() const override { return m_status; }
    std::optional<double> retryAfter() const override { return m_retryAfter; }
    bool isRateLimit() const override { return m_status == 429; }
    std::optional<double> rateLimitWait() const override { return std::nullopt; }
    bool isTransient() const override { return isTransientStatus(m_status); }
    bool isInvalidKey() const { return m_isInvalidKey; }

    QString localizedDescription() const override;

private:
    int m_status;
    std::optional<double> m_retryAfter;
    bool m_isInvalidKey;
};

} // namespace pm
