#pragma once
// A scripted transport for the checks of streamed chat answers: the n-th request gets the n-th
// reply of a fixed script (the last one once the script runs out), delivered piece by piece as
// the script cuts it, and every request is recorded. Owns the script and the record; any thread,
// several callers at once.

#include "Network/HTTPTransport.h"

#include <QByteArray>
#include <QList>
#include <exception>
#include <mutex>

namespace pm {

class FakeChatCompletions : public HTTPTransport {
public:
    struct Reply {
        enum class Kind { stream, response, streamThenFail };

        // A successful stream, handed over in these pieces.
        static Reply stream(QList<QByteArray> pieces);
        // A whole answer, given back as it is, whatever its status.
        static Reply response(HTTPResponse response);
        // A stream that delivers its pieces and then breaks with the error (std::logic_error
        // when there is none).
        static Reply streamThenFail(QList<QByteArray> pieces, std::exception_ptr error);

        Kind kind = Kind::stream;
        QList<QByteArray> pieces;
        HTTPResponse whole;
        std::exception_ptr error;
    };

    // Throws std::logic_error for an empty script: such a fake could answer nothing.
    explicit FakeChatCompletions(QList<Reply> replies);

    // A stream's pieces joined with status 200; the response as it is; the break's error.
    HTTPResponse send(const HTTPRequest& request) override;
    // A stream's pieces to receive, one call each, then status 200 with an empty body; a
    // response as it is, receive uncalled. A receiver's error ends the delivery at once.
    HTTPResponse stream(const HTTPRequest& request, const Receive& receive, const Head& head = {}) override;

    // Every request received, in arrival order.
    QList<HTTPRequest> requests() const;

private:
    // Records the request and picks its reply by the requests that came before it.
    const Reply& reply(const HTTPRequest& request);

    const QList<Reply> m_replies;
    mutable std::mutex m_mutex;
    QList<HTTPRequest> m_recorded;
};

} // namespace pm
