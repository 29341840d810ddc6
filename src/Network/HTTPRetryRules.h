#pragma once
// The provider-independent rules of the retrying client: which network errors pass,
// how long each wait is, and the words of its log lines.
// Stateless; any thread.

#include "Network/HTTPPacing.h"

#include <QString>
#include <optional>

namespace pm::HTTPRetryRules {

// The thirteen URL error codes worth another try (a cancellation is not one).
bool isTransientNetworkError(int code);

// The rate-limit wait: the provider's own or the pacing's, between 0 and 300 s.
double rateLimitWait(const HTTPPacing& pacing, std::optional<double> providerWait);

// The back-off after failed try n (from 1): retryDelay × 2^(n−1), raised to the
// server's Retry-After capped at 60 s.
double backoffDelay(const HTTPPacing& pacing, int n, std::optional<double> retryAfter);

// The pause before poll k (from 0): pollInterval × 1.5^k, at most max(pollInterval, 15 s).
double pollPause(const HTTPPacing& pacing, int k);

QString rateLimitLine(const QString& label, const QString& provider, int status, const QString& reason, double wait);
QString backoffLine(const QString& label, const QString& reason, double delay);

// The placeholder text of the provider's unexpected-answer message.
QString notHTTPResponseText();

} // namespace pm::HTTPRetryRules
