/*
 * Picks each answer by counting: reply records the request and uses the number recorded earlier as
 * the index into the script. send and stream then act on the chosen reply by its kind, holding a
 * reference into m_replies, which stays valid because that list is const. Only the record changes
 * after construction, and the mutex guards it.
 */
#include "Network/FakeChatCompletions.h"

#include <algorithm>
#include <stdexcept>

namespace pm {

namespace {

constexpr int kStreamStatus = 200;

} // namespace

FakeChatCompletions::Reply FakeChatCompletions::Reply::stream(QList<QByteArray> pieces)
{
    return {Kind::stream, std::move(pieces), {}, {}};
}

FakeChatCompletions::Reply FakeChatCompletions::Reply::response(HTTPResponse response)
{
    return {Kind::response, {}, std::move(response), {}};
}

FakeChatCompletions::Reply FakeChatCompletions::Reply::streamThenFail(QList<QByteArray> pieces, std::exception_ptr error)
{
    // Checked here because std::rethrow_exception on a null pointer is undefined, and send and
    // stream rethrow without looking.
    if (!error)
        throw std::logic_error("a broken stream needs the error it breaks with");
    return {Kind::streamThenFail, std::move(pieces), {}, std::move(error)};
}

FakeChatCompletions::FakeChatCompletions(QList<Reply> replies)
    : m_replies(std::move(replies))
{
    // reply uses size - 1 as its highest index, which would be -1 for an empty script.
    if (m_replies.isEmpty())
        throw std::logic_error("a scripted chat transport needs at least one reply");
}

const FakeChatCompletions::Reply& FakeChatCompletions::reply(const HTTPRequest& request)
{
    qsizetype before = 0;
    {
        const std::lock_guard hold(m_mutex);
        // Counting and appending share one lock, so two callers can't get the same place. With
        // three replies the indexes run 0, 1, 2, then stay at min(3, 2) = 2.
        before = m_recorded.size();
        m_recorded.append(request);
    }
    // The script never changes, so it is read without the lock.
    return m_replies.at(std::min(before, m_replies.size() - 1));
}

HTTPResponse FakeChatCompletions::send(const HTTPRequest& request)
{
    const Reply& chosen = reply(request);
    switch (chosen.kind) {
    case Reply::Kind::stream:
        return {kStreamStatus, {}, chosen.pieces.join()};
    case Reply::Kind::response:
        return chosen.whole;
    // A whole answer can't be half delivered, so the pieces are dropped and the caller sees just
    // the error.
    case Reply::Kind::streamThenFail:
        std::rethrow_exception(chosen.error);
    }
    return {};
}

HTTPResponse FakeChatCompletions::stream(const HTTPRequest& request, const Receive& receive, const Head& head)
{
    const Reply& chosen = reply(request);
    if (chosen.kind == Reply::Kind::response) {
        if (head)
            head(chosen.whole.status, chosen.whole.body.size());
        return chosen.whole;
    }
    // The length is left open, as the head of a stream comes before its pieces.
    if (head)
        head(kStreamStatus, std::nullopt);
    for (const QByteArray& piece : chosen.pieces)
        receive(piece);
    if (chosen.kind == Reply::Kind::streamThenFail)
        std::rethrow_exception(chosen.error);
    return {kStreamStatus, {}, {}};
}

QList<HTTPRequest> FakeChatCompletions::requests() const
{
    const std::lock_guard hold(m_mutex);
    return m_recorded;
}

} // namespace pm
