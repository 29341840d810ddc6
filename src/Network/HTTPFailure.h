#pragma once
// A provider's HTTP failure as the retrying client reads it: status, message, the
// server's Retry-After, and the provider's rules for rate limits and passing failures.
// Owns the message, masked on its way in. Implemented by each provider's failure type;
// thrown and caught on any thread.

#include "Foundation/AppError.h"
#include "Network/HTTPResponse.h"

#include <optional>

namespace pm {

class HTTPFailure : public AppError {
public:
    virtual int status() const = 0;
    // The service's own words, with every key and token the program holds masked.
    const QString& message() const { return m_message; }
    virtual std::optional<double> retryAfter() const = 0;  // seconds the server asked for
    virtual bool isRateLimit() const = 0;                   // waited out with the rate-limit wait
    virtual std::optional<double> rateLimitWait() const = 0;  // absent: the pacing's rateLimitDelay
    virtual bool isTransient() const = 0;                   // may pass when sent again

    // The statuses every provider treats as passing: 408, 429, and 500 and above.
    static bool isTransientStatus(int status) { return status == 408 || status == 429 || status >= 500; }

    // The message of an answer whose body holds no error object of the provider's: its first
    // 300 bytes as text, or the status's words when that is empty or an HTML page.
    static QString plainMessage(const HTTPResponse& response);
    // What stands for a provider's message when its error object has none; localized.
    static QString noMessage();

    // The door of a service's words into the program: whatever it repeated of a key or token
    // the program holds is masked (SecretMask) before anything shows, logs or stores it. Every
    // provider's failure takes its message through here.
    static QString serviceWords(const QString& words);

protected:
    void setMessage(const QString& words) { m_message = serviceWords(words); }

private:
    QString m_message;
};

} // namespace pm
