#pragma once
// A fake transport for the checks: a handler answers each request, given the request
// and its index (0 for the first); every request is recorded. Streams by the default.
// Any thread; the handler runs on each caller's thread, calls from several threads at once.

#include "Foundation/LockedValues.h"
#include "Network/HTTPTransport.h"

#include <QList>

namespace pm {

class MockTransport : public HTTPTransport {
public:
    using Handler = std::function<HTTPResponse(const HTTPRequest& request, int index)>;

    explicit MockTransport(Handler handler);

    HTTPResponse send(const HTTPRequest& request) override;

    QList<HTTPRequest> requests() const;
    int count() const;

    // A hand-built answer; header names are lower-cased as a real transport gives them.
    static HTTPResponse response(int status, QByteArray body = {}, const QMap<QString, QString>& headers = {});

private:
    Handler m_handler;
    LockedValues<HTTPRequest> m_requests;
};

} // namespace pm
