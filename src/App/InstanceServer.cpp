/*
 * Takes connections from the local server, checks the peer's user, then gathers bytes until they
 * make a whole frame. What has arrived so far is a property of the socket itself, so connections
 * don't mix and the bytes go when their socket does. A good message is answered first and
 * signalled last; a refused one gets no answer byte, which the sender takes as failure.
 */
#include "App/InstanceServer.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstanceServer, "parleyminder.app.instance")

namespace pm {

namespace {

constexpr char kBufferProperty[] = "pmReceived";

} // namespace

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString& path)
{
    // A socket file that outlived its process would make listening at this path fail.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        qCWarning(lcInstanceServer) << "can't listen at" << path << m_server->errorString();
        return false;
    }
    // The folder is the user's alone already; the socket is too.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qCDebug(lcInstanceServer) << "listening at" << path;
    return true;
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Connected before the user check, so that an aborted connection is deleted too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            qCWarning(lcInstanceServer) << "refused a connection from another user";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read now.
        readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket)
{
    QByteArray received = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    const InstanceMessage::Framing framing = InstanceMessage::framing(received);
    if (framing == InstanceMessage::Framing::incomplete) {
        socket->setProperty(kBufferProperty, received);
        return;
    }
    // A refused framing ends here as well, since read() takes complete frames only.
    const std::optional<InstanceMessage> message = InstanceMessage::read(received);
    if (!message) {
        qCWarning(lcInstanceServer) << "refused a message of" << received.size() << "bytes";
        socket->abort();
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    // Later bytes no longer reach readFrom(), so one connection can't signal twice. The deletion
    // on disconnect has the socket as its receiver and stays.
    socket->disconnect(this);
    socket->write(QByteArray(1, kReceived));
    socket->flush();
    socket->disconnectFromServer();
    if (message->urls.isEmpty())
        qCDebug(lcInstanceServer) << "received activate";
    else
        qCDebug(lcInstanceServer) << "received" << message->urls;
    Q_EMIT messageReceived(*message);
}

bool InstanceServer::isSameUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    // The kernel noted these credentials when the connection was made; if they can't be read, the
    // peer counts as another user.
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
}

} // namespace pm
