/*
 * Connects to the running copy's socket, writes one frame and waits for the one-byte answer. A
 * single deadline covers all three, so a slow connection leaves less time for the rest. Only
 * connecting is repeated: once a connection stands, its outcome is final and the message isn't
 * sent again.
 */
#include "App/InstanceClient.h"

#include "App/InstanceServer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

Q_LOGGING_CATEGORY(lcInstanceClient, "parleyminder.app.instance")

namespace pm {

namespace {

bool deliver(QLocalSocket& socket, const QByteArray& frame, const QDeadlineTimer& deadline)
{
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        // Once expired, the deadline gives 0, so the wait ends at once; a wait of -1 would have no
        // limit.
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == InstanceServer::kReceived;
}

} // namespace

bool InstanceClient::send(const QString& path, const InstanceMessage& message, std::chrono::milliseconds patience)
{
    const std::optional<QByteArray> frame = message.frame();
    if (!frame) {
        qCWarning(lcInstanceClient) << "the addresses are too long to hand over";
        return false;
    }
    const QDeadlineTimer deadline(patience);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(path);
        // The running copy may still be starting: its socket appears a moment later.
        if (socket.waitForConnected(int(deadline.remainingTime())))
            return deliver(socket, *frame, deadline);
        // Connecting fails at once when nothing listens yet; the pause keeps the loop from
        // spinning.
        QThread::msleep(kRetryPause.count());
    }
    qCWarning(lcInstanceClient) << "the running copy didn't answer at" << path;
    return false;
}

} // namespace pm
