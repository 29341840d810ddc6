#pragma once
// Serves a FakeGemini over HTTP on a loopback server: its API at http://127.0.0.1:<port>,
// the upload addresses it hands out at http://localhost:<port>, so that the fake sees the
// audio go to another host than the API. A check may alter an answer before it is sent.
// Owns the fake and the server; the server's threads call the fake, any thread reads it.

#include "Network/CurlTransport.h"
#include "Support/LoopbackServer.h"
#include "Transcription/FakeGemini.h"

#include <atomic>
#include <functional>
#include <memory>

namespace pm::test {

class FakeGeminiServer {
public:
    using Alter = std::function<void(const HTTPRequest& request, FakeGemini::Answer& answer)>;

    explicit FakeGeminiServer(QString key, QMap<int, QByteArray> answers = {}, FakeGemini::Behavior behavior = {},
                              Alter alter = {})
        : m_alter(std::move(alter))
        , m_server([this](const LoopbackServer::Request& request) { return serve(request); })
    {
        // The server only learns its port once it listens; no request comes before the
        // fake is published, as nobody knows the address yet.
        m_fake = std::make_unique<FakeGemini>(std::move(key), std::move(answers), std::move(behavior),
                                              origin(QStringLiteral("127.0.0.1")), origin(QStringLiteral("localhost")));
        m_published.store(m_fake.get(), std::memory_order_release);
    }

    FakeGemini& fake() { return *m_fake; }
    const FakeGemini& fake() const { return *m_fake; }
    QString apiOrigin() const { return origin(QStringLiteral("127.0.0.1")).toString(); }

    // A transport that reaches both hosts of the server directly, never through a proxy.
    CurlTransport::Options transportOptions() const
    {
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        const QString port = QString::number(m_server.url().port());
        CurlTransport::Options options;
        options.connectTo = {QStringLiteral("localhost:%1:127.0.0.1:%1").arg(port)};
        return options;
    }

    // The request as the fake reads it: the address from the Host header and the target.
    static HTTPRequest httpRequest(const LoopbackServer::Request& request)
    {
        HTTPRequest asked;
        asked.method = QString::fromLatin1(request.method);
        asked.url = QUrl(QStringLiteral("http://") + QString::fromLatin1(request.headers.value("host"))
                         + QString::fromLatin1(request.target));
        for (auto it = request.headers.begin(); it != request.headers.end(); ++it)
            asked.headers.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
        if (!request.body.isEmpty())
            asked.body = HTTPRequest::Body::fromData(request.body);
        return asked;
    }

private:
    QUrl origin(const QString& host) const
    {
        return QUrl(QStringLiteral("http://%1:%2").arg(host).arg(m_server.url().port()));
    }

    LoopbackServer::Reply serve(const LoopbackServer::Request& request)
    {
        const HTTPRequest asked = httpRequest(request);
        FakeGemini::Answer answer = m_published.load(std::memory_order_acquire)->answer(asked);
        if (m_alter)
            m_alter(asked, answer);
        QList<std::pair<QByteArray, QByteArray>> headers;
        for (auto it = answer.response.headers.begin(); it != answer.response.headers.end(); ++it)
            headers.append({it.key().toUtf8(), it.value().toUtf8()});
        LoopbackServer::Reply reply;
        if (answer.holdMilliseconds > 0)
            reply.steps.append(LoopbackServer::pause(answer.holdMilliseconds));
        reply.steps.append(LoopbackServer::write(
            LoopbackServer::head(answer.response.status, headers, answer.response.body.size()) + answer.response.body));
        return reply;
    }

    Alter m_alter;
    std::unique_ptr<FakeGemini> m_fake;
    std::atomic<FakeGemini*> m_published{nullptr};
    // Last, so that its threads stop before the fake goes.
    LoopbackServer m_server;
};

} // namespace pm::test
