#pragma once
// A loopback server that answers as the gateway itself: TLS for the gateway's own host from a
// test authority, and a transport whose requests to that host land on it. Requests reach it
// exactly as the program sends them to the gateway, request-id header included.
// Header-only; owns the server and the transport's path history; test threads.

#include "Core/ParleyminderAddresses.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"

#include "Support/LoopbackServer.h"
#include "Support/TestCertificates.h"

#include <memory>

namespace pm::test {

class LoopbackGateway {
public:
    explicit LoopbackGateway(LoopbackServer::Handler handler)
        : m_authority(TestCertificates::authority(QStringLiteral("Parleyminder Test CA")))
        , m_server(std::move(handler),
                   LoopbackServer::TLS{TestCertificates::issued(host(), m_authority, {}, QStringLiteral("DNS:") + host()),
                                       {}})
        , m_transport(std::make_shared<CurlTransport>(
              CurlTransport::Options{
                  .certificateAuthorities = authorityFile(),
                  .connectTo = {QStringLiteral("%1:%2:127.0.0.1:%3")
                                    .arg(host())
                                    .arg(ParleyminderAddresses::address().port(443))
                                    .arg(m_server.url().port())}},
              nullptr, &m_watch))
    {
    }

    static QString host() { return ParleyminderAddresses::address().host(); }

    LoopbackServer& server() { return m_server; }
    // The test authority's certificate, for other clients of the loopback gateway.
    QString authorityFile() const { return TestCertificates::writePem(m_authority, QStringLiteral("gateway-ca.pem")); }
    const std::shared_ptr<CurlTransport>& transport() const { return m_transport; }

private:
    TestCertificates::Identity m_authority;
    LoopbackServer m_server;
    NetworkPathWatch m_watch;
    std::shared_ptr<CurlTransport> m_transport;
};

} // namespace pm::test
