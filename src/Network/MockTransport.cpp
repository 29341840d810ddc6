/*
 * Answers requests from a handler and keeps a record of them for later inspection.
 */
#include "Network/MockTransport.h"

namespace pm {

MockTransport::MockTransport(Handler handler)
    : m_handler(std::move(handler))
{
}

HTTPResponse MockTransport::send(const HTTPRequest& request)
{
    // The index comes from the append itself, since a separate count() could already include
    // another thread's request. A request stays recorded even when the handler throws.
    return m_handler(request, int(m_requests.append(request)));
}

QList<HTTPRequest> MockTransport::requests() const
{
    return m_requests.list();
}

int MockTransport::count() const
{
    return int(m_requests.size());
}

HTTPResponse MockTransport::response(int status, QByteArray body, const QMap<QString, QString>& headers)
{
    HTTPResponse response;
    response.status = status;
    response.body = std::move(body);
    // Names differing only in case merge, and the last in key order wins.
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        response.headers.insert(it.key().toLower(), it.value());
    return response;
}

} // namespace pm
