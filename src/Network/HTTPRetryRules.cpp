/*
 * Computes the retrying client's waits in seconds and builds its log lines from the pacing and
 * what the server asked for. It neither sleeps nor logs itself.
 */
#include "Network/HTTPRetryRules.h"

#include "Foundation/URLError.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace pm::HTTPRetryRules {

namespace {
constexpr double kLongestRateLimitWait = 300;
constexpr double kLongestRetryAfter = 60;
constexpr double kLongestPollPause = 15;

QString wholeSecondsUp(double seconds)
{
    // Rounds up so that a line doesn't name a shorter wait than the real one: 2.25 becomes "3".
    return QString::number(qint64(std::ceil(seconds)));
}
} // namespace

bool isTransientNetworkError(int code)
{
    switch (code) {
    case URLError::timedOut:
    case URLError::cannotFindHost:
    case URLError::cannotConnectToHost:
    case URLError::networkConnectionLost:
    case URLError::dnsLookupFailed:
    case URLError::notConnectedToInternet:
    case URLError::badServerResponse:
    case URLError::secureConnectionFailed:
    case URLError::resourceUnavailable:
    case URLError::cannotLoadFromNetwork:
    case URLError::dataNotAllowed:
    case URLError::callIsActive:
    case URLError::internationalRoamingOff:
        return true;
    default:
        return false;
    }
}

double rateLimitWait(const HTTPPacing& pacing, std::optional<double> providerWait)
{
    const double wait = providerWait.value_or(pacing.rateLimitDelay);
    // The negated test also catches NaN, which fails every comparison, so it gives 0 as a negative
    // wait does.
    if (!(wait > 0))
        return 0;
    return std::min(wait, kLongestRateLimitWait);
}

double backoffDelay(const HTTPPacing& pacing, int n, std::optional<double> retryAfter)
{
    // With the default retryDelay of 2, tries 1, 2 and 3 give 2, 4 and 8 s.
    const double delay = pacing.retryDelay * std::pow(2.0, n - 1);
    // The cap bounds the server's value alone, not the doubling: after try 1 a Retry-After of 600
    // gives 60 s, while try 6 backs off 64 s whatever the server says. A negative value loses to
    // the delay below.
    const double floor = retryAfter ? std::min(*retryAfter, kLongestRetryAfter) : 0.0;
    return delay <= floor ? floor : delay;
}

double pollPause(const HTTPPacing& pacing, int k)
{
    // An interval above 15 s becomes its own ceiling, so the cap can't shorten it. The default 2 s
    // grows 2, 3, 4.5, 6.75, 10.125, then stays at 15.
    const double longest = std::max(pacing.pollInterval, kLongestPollPause);
    return std::min(pacing.pollInterval * std::pow(1.5, k), longest);
}

QString rateLimitLine(const QString& label, const QString& provider, int status, const QString& reason, double wait)
{
    // Any status other than 429 is worded as an overload.
    const QString what = status == 429 ? QStringLiteral("hit %1's rate limit").arg(provider)
                                       : QStringLiteral("found %1 overloaded").arg(provider);
    return label + QLatin1Char(' ') + what + QStringLiteral(" (") + reason + QStringLiteral("); retrying in ")
        + wholeSecondsUp(wait) + QStringLiteral(" s");
}

QString backoffLine(const QString& label, const QString& reason, double delay)
{
    return label + QStringLiteral(" failed (") + reason + QStringLiteral("); retrying in ") + wholeSecondsUp(delay)
        + QStringLiteral(" s");
}

QString notHTTPResponseText()
{
    //: Fills the provider's "Unexpected answer from %@: %@" when the server's answer wasn't HTTP at all.
    return QCoreApplication::translate("HTTPClient", "not an HTTP response");
}

} // namespace pm::HTTPRetryRules
