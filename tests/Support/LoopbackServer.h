#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the transport's own checks: each answer is a
// script of writes, pauses, a stall or a dropped connection, optionally over TLS.
// Owns its listening socket and one thread per connection; any thread.

#include "TestCertificates.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pm {

class LoopbackServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                 // path and query as sent
        QMap<QByteArray, QByteArray> headers;  // names lower case; repeated ones joined with ", "
        QByteArray body;
    };

    struct Step {
        enum class Kind { write, pause, stall };
        Kind kind = Kind::write;
        QByteArray bytes;
        int milliseconds = 0;
    };

    // The steps run in order; the connection is closed after the last one.
    struct Reply {
        QList<Step> steps;
    };

    using Handler = std::function<Reply(const Request& request)>;

    struct TLS {
        TestCertificates::Identity identity;
        QList<TestCertificates::Identity> chain;  // sent after the server's own certificate
    };

    explicit LoopbackServer(Handler handler, std::optional<TLS> tls = std::nullopt);
    // A server that speaks neither HTTP nor TLS: it waits for the client's first bytes,
    // whatever they are, then plays the reply; nothing is recorded as a request. Plain
    // text where TLS was expected, or a peer that hangs up in the middle of a handshake.
    static LoopbackServer unframed(Reply reply);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    QUrl url(const QString& path = QStringLiteral("/")) const;
    QList<Request> requests() const;

    // Waits (without sleeping) until some connection has reached a stall; false after timeout.
    bool waitUntilStalled(int milliseconds);

    // Script pieces.
    static Step write(QByteArray bytes) { return {Step::Kind::write, std::move(bytes), 0}; }
    static Step pause(int milliseconds) { return {Step::Kind::pause, {}, milliseconds}; }
    static Step stall() { return {Step::Kind::stall, {}, 0}; }
    // A status line and headers (names as given), "Connection: close" added, and a
    // Content-Length when one is given.
    static QByteArray head(int status, const QList<std::pair<QByteArray, QByteArray>>& headers = {},
                           std::optional<qint64> contentLength = std::nullopt);
    // A whole answer with a Content-Length.
    static Reply reply(int status, const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers = {});

    struct Connection;  // one accepted socket, plain or TLS (defined in the source)

private:
    LoopbackServer(Handler handler, std::optional<TLS> tls, bool unframed);
    void acceptLoop();
    void serve(int socket);
    void play(const Connection& connection, const QList<Step>& steps);
    bool waitOrStop(int milliseconds);

    Handler m_handler;
    struct TLSContext;
    std::unique_ptr<TLSContext> m_tls;
    bool m_unframed = false;
    int m_listener = -1;
    int m_wake = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Request> m_requests;
    int m_stalls = 0;
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
};

} // namespace pm
