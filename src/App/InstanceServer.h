#pragma once
// The running copy's ear for later launches: a local socket, readable and writable by the
// user only, that takes one message per connection from a process of the same user,
// answers it and hands it on. Owns the server and its connections; main thread.

#include "App/InstanceMessage.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace pm {

class InstanceServer : public QObject {
    Q_OBJECT

public:
    // The byte that tells the sender its message arrived.
    static constexpr char kReceived = '\x06';

    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Replaces a socket that a copy which died left at the path: call only while holding
    // the single-instance lock.
    bool listen(const QString& path);

Q_SIGNALS:
    void messageReceived(const pm::InstanceMessage& message);

private:
    void accept();
    void readFrom(QLocalSocket* socket);
    static bool isSameUser(const QLocalSocket& socket);

    QLocalServer* m_server;
};

} // namespace pm
