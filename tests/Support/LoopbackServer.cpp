/*
 * One thread accepts connections and hands each to a thread of its own, which reads a request,
 * records it, asks the handler for a reply and plays its steps. The request list, the stall count,
 * the stop flag and the thread list are changed under one mutex, and one condition variable
 * announces both a stall and the stop. Destruction raises the flag, wakes the waiting threads and
 * joins the acceptor before the connections, so that the thread list can't grow while it is
 * walked.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pm {

struct LoopbackServer::TLSContext {
    SSL_CTX* context = nullptr;
    ~TLSContext() { SSL_CTX_free(context); }
};

// One accepted connection, plain or TLS: blocking reads and writes.
struct LoopbackServer::Connection {
    int socket = -1;
    SSL* ssl = nullptr;

    ~Connection()
    {
        if (ssl) {
            // TLS says goodbye over the socket, so this comes before the socket is closed.
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (socket >= 0)
            close(socket);
    }
    qint64 read(char* buffer, size_t size) const
    {
        return ssl ? SSL_read(ssl, buffer, int(size)) : ::recv(socket, buffer, size, 0);
    }
    bool write(const QByteArray& bytes) const
    {
        qsizetype done = 0;
        // A send may take only part of the bytes, so the loop goes on from what was taken.
        // MSG_NOSIGNAL turns a peer that hung up into a failed write instead of a SIGPIPE that
        // would end the test process.
        while (done < bytes.size()) {
            const qint64 wrote = ssl ? SSL_write(ssl, bytes.constData() + done, int(bytes.size() - done))
                                     : ::send(socket, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (wrote <= 0)
                return false;
            done += wrote;
        }
        return true;
    }
};

namespace {

bool readMore(const LoopbackServer::Connection& connection, QByteArray& buffer);
std::optional<LoopbackServer::Request> readRequest(const LoopbackServer::Connection& connection);

} // namespace

LoopbackServer::LoopbackServer(Handler handler, std::optional<TLS> tls)
    : LoopbackServer(std::move(handler), std::move(tls), false)
{
}

LoopbackServer LoopbackServer::unframed(Reply reply)
{
    // Returned as a temporary, which is built in the caller's place: the class can't be copied,
    // and its threads hold its address.
    return LoopbackServer([reply](const Request&) { return reply; }, std::nullopt, true);
}

LoopbackServer::LoopbackServer(Handler handler, std::optional<TLS> tls, bool unframed)
    : m_handler(std::move(handler))
    , m_unframed(unframed)
{
    if (tls) {
        m_tls = std::make_unique<TLSContext>();
        m_tls->context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_tls->context, tls->identity.certificate.get());
        SSL_CTX_use_PrivateKey(m_tls->context, tls->identity.key.get());
        // The context takes its own reference to each certificate, so the identities needn't
        // outlive the constructor.
        for (const TestCertificates::Identity& extra : tls->chain)
            SSL_CTX_add1_chain_cert(m_tls->context, extra.certificate.get());
    }
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the system picks a free one at bind; getsockname then reads it
    // back for url().
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 64) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("loopback server can't listen");
    m_port = ntohs(address.sin_port);
    m_wake = eventfd(0, EFD_CLOEXEC);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        // Set under the mutex although the flag is atomic: otherwise a waiter that had just found
        // it false could miss the notification and sleep on.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    const uint64_t one = 1;
    // Ends the acceptor's poll, which the condition variable can't reach.
    [[maybe_unused]] const auto wrote = ::write(m_wake, &one, sizeof one);
    m_acceptor.join();
    for (std::thread& connection : m_connections)
        connection.join();
    close(m_listener);
    close(m_wake);
}

QUrl LoopbackServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path));
}

QList<LoopbackServer::Request> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LoopbackServer::waitUntilStalled(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    // The count never goes down, so a stall reached before this call satisfies it at once.
    return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stalls > 0; });
}

QByteArray LoopbackServer::head(int status, const QList<std::pair<QByteArray, QByteArray>>& headers,
                                std::optional<qint64> contentLength)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    for (const auto& [name, value] : headers)
        text += name + ": " + value + "\r\n";
    if (contentLength)
        text += "Content-Length: " + QByteArray::number(*contentLength) + "\r\n";
    // The empty line ends the head: head(200, {}, 5) gives a status line, "Content-Length: 5",
    // "Connection: close" and that empty line.
    return text + "Connection: close\r\n\r\n";
}

LoopbackServer::Reply LoopbackServer::reply(int status, const QByteArray& body,
                                            const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    return {{write(head(status, headers, body.size()) + body)}};
}

void LoopbackServer::acceptLoop()
{
    pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake, POLLIN, 0}};
    // The wake descriptor is never read, so once written it stays readable and the loop can't miss
    // it.
    while (poll(fds, 2, -1) >= 0 && !fds[1].revents) {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int on = 1;
        // Sends each small write at once instead of letting the system gather them, so that the
        // script's pieces and pauses reach the client as written.
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(m_mutex);
        m_connections.push_back(std::thread([this, client] { serve(client); }));
    }
}

bool LoopbackServer::waitOrStop(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    // True when the whole pause went by, false as soon as the server is stopping, which makes play
    // drop the remaining steps.
    return !m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopping.load(); });
}

void LoopbackServer::serve(int socket)
{
    // Owns the socket from here on: each return below closes it, and that is how a script ends in
    // a dropped connection.
    Connection connection;
    connection.socket = socket;
    if (m_tls) {
        connection.ssl = SSL_new(m_tls->context);
        SSL_set_fd(connection.ssl, socket);
        if (SSL_accept(connection.ssl) <= 0)
            return;
    }
    if (m_unframed) {
        QByteArray first;
        // The handler gets an empty request here, as the bytes aren't parsed.
        if (readMore(connection, first))
            play(connection, m_handler(Request{}).steps);
        return;
    }
    const std::optional<Request> request = readRequest(connection);
    if (!request)
        return;
    {
        // Recorded before the handler runs, so a client that has its answer finds its request in
        // requests(). The lock is released first: handlers of several connections may run at once,
        // and may call requests() themselves.
        std::lock_guard lock(m_mutex);
        m_requests.append(*request);
    }
    play(connection, m_handler(*request).steps);
}

void LoopbackServer::play(const Connection& connection, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::write && !connection.write(step.bytes))
            return;
        if (step.kind == Step::Kind::pause && !waitOrStop(step.milliseconds))
            return;
        if (step.kind == Step::Kind::stall) {
            {
                // Counted in a scope of its own, so that the mutex is free again for the waiter
                // being notified and for the wait below.
                std::lock_guard lock(m_mutex);
                ++m_stalls;
            }
            m_changed.notify_all();
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping.load(); });
            return;
        }
    }
}

namespace {

bool readMore(const LoopbackServer::Connection& connection, QByteArray& buffer)
{
    char chunk[65536];
    const qint64 read = connection.read(chunk, sizeof chunk);
    // The peer's orderly close and an error both count as the end.
    if (read <= 0)
        return false;
    buffer.append(chunk, read);
    return true;
}

std::optional<LoopbackServer::Request> readRequest(const LoopbackServer::Connection& connection)
{
    QByteArray buffer;
    qsizetype end = -1;
    // The whole buffer is searched each time, because the blank line may arrive split across two
    // reads.
    while ((end = buffer.indexOf("\r\n\r\n")) < 0) {
        if (!readMore(connection, buffer))
            return std::nullopt;
    }
    LoopbackServer::Request request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // "GET /a HTTP/1.1" gives the method "GET" and the target "/a"; trimming removes the carriage
    // return that splitting at line feeds leaves. A missing part comes out empty.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const qsizetype colon = lines[index].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[index].left(colon).trimmed().toLower();
        const QByteArray value = lines[index].mid(colon + 1).trimmed();
        // "A: 1" followed by "a: 2" is kept as "a" with the value "1, 2".
        request.headers[name] = request.headers.contains(name) ? request.headers[name] + ", " + value : value;
    }
    // Reads don't stop at the head's end, so the body may have begun: with a length of 10 and 4
    // bytes here, the loop waits for 6 more. Without a Content-Length it reads nothing further.
    request.body = buffer.mid(end + 4);
    const qint64 length = request.headers.value("content-length", "0").toLongLong();
    while (request.body.size() < length) {
        if (!readMore(connection, request.body))
            return std::nullopt;
    }
    return request;
}

} // namespace

} // namespace pm
