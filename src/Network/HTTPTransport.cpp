/*
 * Builds streaming and cancellation reporting on the virtual send(), so a transport that
 * implements send() alone has both.
 */
#include "Network/HTTPTransport.h"

#include "Foundation/URLError.h"

namespace pm {

HTTPResponse HTTPTransport::stream(const HTTPRequest& request, const Receive& receive, const Head& head)
{
    HTTPResponse response = send(request);
    if (head)
        head(response.status, response.body.size());
    if (!response.isSuccess())
        return response;
    receive(response.body);
    // Emptied after delivery, so the caller doesn't get the same bytes twice.
    response.body.clear();
    return response;
}

HTTPResponse HTTPTransport::sendCancellable(const HTTPRequest& request)
{
    try {
        return send(request);
    } catch (const URLError& error) {
        if (error.code() == URLError::cancelled)
            throw CancellationError();
        // Rethrows the original object, so other URL errors keep their code and details.
        throw;
    }
}

} // namespace pm
