#include "Network/HTTPTransport.h"

namespace pm {

HTTPResponse HTTPTransport::stream(const HTTPRequest& request, const Receive& receive)
{
    HTTPResponse response = send(request);
    if (!response.isSuccess())
        return response;
    receive(response.body);
    response.body.clear();
    return response;
}

} // namespace pm
