#pragma once
// One client connection to a listener on 127.0.0.1, made with plain sockets so that every
// byte sent and the moment each side closes are the caller's to choose, as a browser's are.
// Owns its socket; one thread at a time.

#include <QByteArray>
#include <QtGlobal>

namespace pm::test {

class BrowserConnection {
public:
    explicit BrowserConnection(quint16 port);
    ~BrowserConnection();
    BrowserConnection(const BrowserConnection&) = delete;
    BrowserConnection& operator=(const BrowserConnection&) = delete;

    bool isConnected() const { return m_connected; }
    // Every byte, or a failed check when the other side stopped reading.
    void send(const QByteArray& bytes);
    // Ends the sending side; the answer can still arrive.
    void closeWriting();
    // Everything the listener sends until it closes the connection; a failed check when it
    // stays silent for 10 s.
    QByteArray answer();

private:
    int m_socket;
    bool m_connected = false;
};

} // namespace pm::test
