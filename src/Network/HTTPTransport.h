#pragma once
// The one seam every HTTP exchange goes through: send a request and get the whole
// answer, or stream a 2xx body piece by piece. Status codes are answers, not errors.
// Implementations may be used from any thread at the same time.

#include "Network/HTTPRequest.h"
#include "Network/HTTPResponse.h"

#include <functional>

namespace pm {

class HTTPTransport {
public:
    // Takes one piece of a 2xx body; may throw, which ends the stream with that failure.
    using Receive = std::function<void(const QByteArray& piece)>;
    // Takes the answer's status and its Content-Length (none when not given) once, before the
    // first piece; may throw as receive may.
    using Head = std::function<void(int status, std::optional<qint64> contentLength)>;

    virtual ~HTTPTransport() = default;

    // The whole answer, whatever its status. Throws only when there is no answer
    // (URLError, NotHTTPResponse) or on cancellation.
    virtual HTTPResponse send(const HTTPRequest& request) = 0;

    // A 2xx body goes to receive in order, one piece at a time, and the response
    // comes back with an empty body; any other answer comes back whole, receive
    // uncalled. head, when given, hears of every answer before its body. The default sends,
    // then hands a 2xx body over once (even when empty), its length as the Content-Length.
    virtual HTTPResponse stream(const HTTPRequest& request, const Receive& receive, const Head& head = {});

    // send, with an exchange ended by a cancel thrown as CancellationError, as callers
    // without a retrying client need it.
    HTTPResponse sendCancellable(const HTTPRequest& request);
};

} // namespace pm
