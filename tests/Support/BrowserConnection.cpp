/*
 * Connects a blocking TCP socket on construction, then sends bytes and collects the reply until
 * the peer closes. A listener that waits for the end of input needs closeWriting() before
 * answer(), or both sides wait.
 */
#include "BrowserConnection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pm::test {

BrowserConnection::BrowserConnection(quint16 port)
    : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    // Bounds a broken listener's silence; a working one answers at once.
    const timeval limit{10, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_port = htons(port);
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A refused connection is only recorded here, so callers check isConnected() themselves.
    m_connected = ::connect(m_socket, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback) == 0;
}

BrowserConnection::~BrowserConnection()
{
    ::close(m_socket);
}

void BrowserConnection::send(const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        // The kernel may take only part: if 4 of 10 bytes go, the next pass sends 6 from offset 4.
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that would kill
        // the test process.
        const ssize_t written = ::send(m_socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written <= 0) {
            ADD_FAILURE() << "the listener stopped reading";
            return;
        }
        sent += written;
    }
}

void BrowserConnection::closeWriting()
{
    ::shutdown(m_socket, SHUT_WR);
}

QByteArray BrowserConnection::answer()
{
    QByteArray received;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::recv(m_socket, buffer, sizeof buffer, 0)) > 0)
        received.append(buffer, count);
    // Zero means an orderly close; -1 means a timeout or a reset, and the bytes received before it
    // are still returned.
    EXPECT_EQ(count, 0) << "the listener neither answered nor closed";
    return received;
}

} // namespace pm::test
