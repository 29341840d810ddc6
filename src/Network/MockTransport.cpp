#include "Network/MockTransport.h"

namespace pm {

MockTransport::MockTransport(Handler handler)
    : m_handler(std::move(handler))
{
}

HTTPResponse MockTransport::send(const HTTPRequest& request)
{
    int index = 0;
    {
        std::lock_guard lock(m_mutex);
        index = int(m_requests.size());
        m_requests.append(request);
    }
    return m_handler(request, index);
}

QList<HTTPRequest> MockTransport::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int MockTransport::count() const
{
    std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

HTTPResponse MockTransport::response(int status, QByteArray body, const QMap<QString, QString>& headers)
{
    HTTPResponse response;
    response.status = status;
    response.body = std::move(body);
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        response.headers.insert(it.key().toLower(), it.value());
    return response;
}

} // namespace pm
