#pragma once
// Serves a FakeOpenRouter over HTTP on a loopback server, at the address of its Behavior
// (filled in with the server's port), so that CurlTransport carries every request.
// Owns the fake and the server; the server's threads call the fake, any thread reads it.

#include "Network/CurlTransport.h"
#include "Support/FakeGeminiServer.h"
#include "Support/LoopbackServer.h"
#include "Transcription/FakeOpenRouter.h"

#include <atomic>
#include <memory>

namespace pm::test {

class FakeOpenRouterServer {
public:
    // The behaviour's address is replaced by the server's "<base>audio/transcriptions".
    FakeOpenRouterServer(const QString& folder, FakeOpenRouter::Behavior behavior)
        : m_server([this](const LoopbackServer::Request& request) { return serve(request); })
    {
        behavior.address = m_server.url(QStringLiteral("/api/v1/audio/transcriptions")).toString();
        m_fake = std::make_unique<FakeOpenRouter>(folder, std::move(behavior));
        m_published.store(m_fake.get(), std::memory_order_release);
    }

    ~FakeOpenRouterServer()
    {
        // Held answers give up before the server joins the threads that hold them.
        m_fake->stop();
    }

    FakeOpenRouter& fake() { return *m_fake; }
    QUrl baseURL() const { return m_server.url(QStringLiteral("/api/v1/")); }

    static CurlTransport::Options transportOptions()
    {
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        return {};
    }

private:
    LoopbackServer::Reply serve(const LoopbackServer::Request& request)
    {
        const HTTPResponse answer =
            m_published.load(std::memory_order_acquire)->send(FakeGeminiServer::httpRequest(request));
        QList<std::pair<QByteArray, QByteArray>> headers;
        for (auto it = answer.headers.begin(); it != answer.headers.end(); ++it)
            headers.append({it.key().toUtf8(), it.value().toUtf8()});
        return LoopbackServer::reply(answer.status, answer.body, headers);
    }

    std::unique_ptr<FakeOpenRouter> m_fake;
    std::atomic<FakeOpenRouter*> m_published{nullptr};
    // Last, so that its threads stop before the fake goes.
    LoopbackServer m_server;
};

} // namespace pm::test
