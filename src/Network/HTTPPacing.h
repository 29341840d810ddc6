#pragma once
// The numbers of a provider client's retries and polls: tries, back-off, rate-limit
// wait, poll interval and the longest a poll loop waits.
// A plain value; any thread.

namespace pm {

struct HTTPPacing {
    int attempts = 3;             // tries in all, the first included; 1 or less: never retried
    double retryDelay = 2;        // first back-off, doubled for each further failed try
    double rateLimitDelay = 65;   // wait after a rate limit when the provider names none
    double pollInterval = 2;      // first pause between two polls of a long job
    double maxWait = 2700;        // the longest a caller's poll loop waits in all

    // The pacing the engines get.
    static HTTPPacing engines() { return {}; }
    bool operator==(const HTTPPacing&) const = default;
};

} // namespace pm
