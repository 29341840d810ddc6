#pragma once
// The production transport on libcurl: no cookies or cache, the request's timeout as an
// idle timeout plus a limit in all (the request's own when it sets one), 2xx bodies streamed
// in pieces cut at a line feed or 16,384 bytes, URL errors explained. Owns the DNS and TLS-session cache it shares.
// Any thread, several exchanges at once; each exchange runs on its caller's thread.

#include "Network/HTTPTransport.h"

#include <QStringList>
#include <memory>

namespace pm {

class Clock;
class NetworkPathWatch;

class CurlTransport : public HTTPTransport {
public:
    static constexpr qsizetype kPieceSize = 16384;

    struct Options {
        double resourceTimeout = 7200;  // seconds for one exchange in all
        QString certificateAuthorities; // a PEM file trusted instead of the system's (checks)
        QStringList connectTo;          // "host:port:address:port" detours, libcurl's form (checks)
    };

    // The application's instance; starts the shared network-path history with it.
    static CurlTransport& shared();
    // The shared instance as the clients hold a transport (never deleted).
    static std::shared_ptr<HTTPTransport> sharedTransport();

    // watch: the path history explanations consult; nullptr means the shared one.
    CurlTransport();
    explicit CurlTransport(Options options, Clock* clock = nullptr, NetworkPathWatch* watch = nullptr);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HTTPResponse send(const HTTPRequest& request) override;
    HTTPResponse stream(const HTTPRequest& request, const Receive& receive, const Head& head = {}) override;

private:
    HTTPResponse perform(const HTTPRequest& request, const Receive* receive, const Head* head);

    struct Share;
    Options m_options;
    Clock* m_clock;
    NetworkPathWatch* m_watch;
    std::unique_ptr<Share> m_share;
};

} // namespace pm
