#pragma once
// A provider's HTTP failure as the retrying client reads it: status, message, the
// server's Retry-After, and the provider's rules for rate limits and passing failures.
// Implemented by each provider's failure type; thrown and caught on any thread.

#include "Foundation/AppError.h"

#include <optional>

namespace pm {

class HTTPFailure : public AppError {
public:
    virtual int status() const = 0;
    virtual QString message() const = 0;
    virtual std::optional<double> retryAfter() const = 0;  // seconds the server asked for
    virtual bool isRateLimit() const = 0;                   // waited out with the rate-limit wait
    virtual std::optional<double> rateLimitWait() const = 0;  // absent: the pacing's rateLimitDelay
    virtual bool isTransient() const = 0;                   // may pass when sent again

    // The statuses every provider treats as passing: 408, 429, and 500 and above.
    static bool isTransientStatus(int status) { return status == 408 || status == 429 || status >= 500; }
};

} // namespace pm
