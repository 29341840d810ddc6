/*
 * Plays back queued statuses and failures to whoever sends, recording each request under the same
 * lock as the queue.
 */
#include "SelfTests/Usage/CannedTransport.h"

namespace pm {

void CannedTransport::answer(int status)
{
    const std::lock_guard hold(m_lock);
    m_answers.append(HTTPResponse{status, {}, QByteArray(kBody)});
}

void CannedTransport::fail(std::exception_ptr error)
{
    const std::lock_guard hold(m_lock);
    m_answers.append(std::move(error));
}

HTTPResponse CannedTransport::send(const HTTPRequest& request)
{
    // The answer for an empty queue, replaced below when one is waiting.
    std::variant<HTTPResponse, std::exception_ptr> next = HTTPResponse{kAccepted, {}, {}};
    {
        const std::lock_guard hold(m_lock);
        // Kept before the answer is looked at, so a send that throws is recorded too.
        m_sent.append(request);
        if (!m_answers.isEmpty())
            next = m_answers.takeFirst();
    }
    if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&next))
        std::rethrow_exception(*error);
    return std::get<HTTPResponse>(next);
}

QList<HTTPRequest> CannedTransport::sent() const
{
    const std::lock_guard hold(m_lock);
    // Returns a copy, which later sends don't change.
    return m_sent;
}

} // namespace pm
