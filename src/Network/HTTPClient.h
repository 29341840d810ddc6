/*
 * Sorts the outcome of one exchange in checked: a 2xx response is returned, and a cancellation, a
 * non-HTTP answer or another status becomes the matching exception. withRetries is separate and
 * takes a callable, so send and stream are retried only when called inside it. It keeps a failure
 * as an exception_ptr and gives it to waitBeforeRetry, which either sleeps and returns for another
 * try or throws.
 */
#pragma once
// The retrying client every provider connection talks HTTP through: answers outside
// 2xx become the provider's failure E, passing failures are waited out and tried again.
// An immutable value; any thread, several calls at once.

#include "Core/ActivityEntry.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/Clock.h"
#include "Foundation/URLError.h"
#include "Network/HTTPFailure.h"
#include "Network/HTTPPacing.h"
#include "Network/HTTPRetryRules.h"
#include "Network/HTTPTransport.h"
#include "Network/NotHTTPResponse.h"

#include <exception>
#include <memory>
#include <type_traits>

namespace pm {

template <class E>
class HTTPClient {
    static_assert(std::is_base_of_v<HTTPFailure, E>, "the failure type implements HTTPFailure");

public:
    using RateLimitCallback = std::function<void(bool waiting)>;
    using FailureFunction = std::function<E(const HTTPResponse&)>;
    using FinalErrorFunction = std::function<std::exception_ptr(const E&)>;
    using InvalidResponseFunction = std::function<std::exception_ptr(const QString& clause)>;

    // onRateLimit and log may be empty, as they are tested before use. The transport and the other
    // three functions are used untested, so they must be set. The clock is borrowed and must
    // outlive the client and its copies.
    HTTPClient(QString provider, std::shared_ptr<HTTPTransport> transport, HTTPPacing pacing,
               RateLimitCallback onRateLimit, ActivityLogFunction log, FailureFunction failure,
               FinalErrorFunction finalError, InvalidResponseFunction invalidResponse,
               Clock& clock = Clock::system())
        : m_provider(std::move(provider))
        , m_transport(std::move(transport))
        , m_pacing(pacing)
        , m_onRateLimit(std::move(onRateLimit))
        , m_log(std::move(log))
        , m_failure(std::move(failure))
        , m_finalError(std::move(finalError))
        , m_invalidResponse(std::move(invalidResponse))
        , m_clock(&clock)
    {
    }

    const QString& provider() const { return m_provider; }
    const std::shared_ptr<HTTPTransport>& transport() const { return m_transport; }
    const HTTPPacing& pacing() const { return m_pacing; }
    const InvalidResponseFunction& invalidResponse() const { return m_invalidResponse; }

    // One exchange, no retry: the response of a 2xx answer, else throws E.
    HTTPResponse send(const HTTPRequest& request) const
    {
        return checked([&] { return m_transport->send(request); }, true);
    }

    // One exchange, no retry: a 2xx body goes to receive, else throws E.
    void stream(const HTTPRequest& request, const HTTPTransport::Receive& receive) const
    {
        // The response is dropped, since receive has had the body. Pieces handed over before a
        // failure are not taken back, so a body that streams inside withRetries must reset what it
        // gathered at the start of each try.
        checked([&] { return m_transport->stream(request, receive); }, false);
    }

    // Runs body, again from its start after each passing failure, up to the pacing's tries.
    template <class Body>
    std::invoke_result_t<Body&> withRetries(const QString& label, Body&& body) const
    {
        // The loop needs no end condition, because waitBeforeRetry throws once n reaches the
        // pacing's attempts. With 3 attempts, failures at n = 1 and n = 2 are waited out and the
        // one at n = 3 is final.
        for (int n = 1;; ++n) {
            std::exception_ptr error;
            try {
                return body();
            } catch (const CancellationError&) {
                throw CancellationError();
            } catch (...) {
                error = std::current_exception();
            }
            // Looked at before the failure is judged, so a cancelled caller gets a
            // CancellationError and not the failure that happened to come with it.
            if (Cancellation::isCancelled())
                throw CancellationError();
            waitBeforeRetry(label, n, error);
        }
    }

    // Sleeps before poll k (counted from 0).
    void pause(int k) const { m_clock->sleep(HTTPRetryRules::pollPause(m_pacing, k)); }

private:
    template <class Exchange>
    HTTPResponse checked(Exchange exchange, bool keepBody) const
    {
        HTTPResponse response;
        try {
            response = exchange();
        } catch (const URLError& error) {
            // A cancelled transfer gets the type withRetries passes straight on; left as a
            // URLError it would be judged like a network failure.
            if (error.code() == URLError::cancelled)
                throw CancellationError();
            throw;
        } catch (const NotHTTPResponse&) {
            // The function returns the exception instead of throwing it, so what it returns must
            // not be null.
            std::rethrow_exception(m_invalidResponse(HTTPRetryRules::notHTTPResponseText()));
        }
        Cancellation::check();
        if (!response.isSuccess())
            throw m_failure(response);
        // Cleared only after the status test, because m_failure is given the whole response, body
        // included.
        if (!keepBody)
            response.body.clear();
        return response;
    }

    // Returns after the wait when the failure may be tried again; otherwise throws
    // the final error.
    void waitBeforeRetry(const QString& label, int n, const std::exception_ptr& error) const
    {
        // No reason means the failure is not a passing one, and then it is final on the first try.
        const std::optional<QString> reason = transientFailure(error);
        if (n >= m_pacing.attempts || !reason)
            throwFinal(error);
        // A rate limit gets here only if the failure also counts as transient, and its wait uses
        // up a try like a backoff does. For a network error failure is null, which leads to
        // backOff.
        if (const E* failure = asFailure(error); failure && failure->isRateLimit())
            waitOutRateLimit(label, *failure, *reason);
        else
            backOff(label, n, failure, *reason);
    }

    void waitOutRateLimit(const QString& label, const E& failure, const QString& reason) const
    {
        const double wait = HTTPRetryRules::rateLimitWait(m_pacing, failure.rateLimitWait());
        warn(HTTPRetryRules::rateLimitLine(label, m_provider, failure.status(), reason, wait));
        if (m_onRateLimit)
            m_onRateLimit(true);
        m_clock->sleep(wait);
        if (m_onRateLimit)
            m_onRateLimit(false);
    }

    void backOff(const QString& label, int n, const E* failure, const QString& reason) const
    {
        // Only an E can carry the server's own retry time; after a network error the delay comes
        // from the pacing and n alone.
        const double delay =
            HTTPRetryRules::backoffDelay(m_pacing, n, failure ? failure->retryAfter() : std::nullopt);
        warn(HTTPRetryRules::backoffLine(label, reason, delay));
        m_clock->sleep(delay);
    }

    void warn(const QString& line) const
    {
        if (m_log)
            m_log(ActivityEntry::Level::warning, line, std::nullopt);
    }

    // The type inside an exception_ptr can be seen only by rethrowing it. Null means the error is
    // something other than E.
    static const E* asFailure(const std::exception_ptr& error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const E& failure) {
            return &failure;  // the exception object lives as long as the exception_ptr
        } catch (...) {
            return nullptr;
        }
    }

    static std::optional<QString> transientFailure(const std::exception_ptr& error)
    {
        // An E is judged by isTransient alone. Its reason joins status and message: 503 with
        // "Busy" gives "503 Busy".
        if (const E* failure = asFailure(error))
            return failure->isTransient()
                ? std::optional<QString>(QString::number(failure->status()) + QLatin1Char(' ') + failure->message())
                : std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const URLError& urlError) {
            if (HTTPRetryRules::isTransientNetworkError(urlError.code()))
                return urlError.localizedDescription();
        } catch (...) {
        }
        // Reached by a URLError that isn't transient and by foreign exceptions, such as one thrown
        // by a receiver; neither is tried again.
        return std::nullopt;
    }

    [[noreturn]] void throwFinal(const std::exception_ptr& error) const
    {
        // Only an E is translated by m_finalError, which must not return null. Other errors leave
        // with the type they came with.
        if (const E* failure = asFailure(error))
            std::rethrow_exception(m_finalError(*failure));
        std::rethrow_exception(error);
    }

    QString m_provider;
    std::shared_ptr<HTTPTransport> m_transport;
    HTTPPacing m_pacing;
    RateLimitCallback m_onRateLimit;
    ActivityLogFunction m_log;
    FailureFunction m_failure;
    FinalErrorFunction m_finalError;
    InvalidResponseFunction m_invalidResponse;
    // A pointer and not a reference, so that the client stays assignable.
    Clock* m_clock;
};

} // namespace pm
