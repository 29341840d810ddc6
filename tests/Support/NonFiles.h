#pragma once
// Things that aren't files, made in a folder under names the program reads: a FIFO, a Unix
// socket and a link to /dev/zero. Nothing is written to them; the folder's owner removes them.
// Test thread only.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pm::test {

// The socket is bound through the folder's descriptor, so that a long folder path still fits
// a socket address. False when the system refused.
inline bool makeSocket(const QString& folder, const QString& name)
{
    const int directory = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return false;
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(directory) + '/' + QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool bound = false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket >= 0 && size_t(path.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    if (socket >= 0)
        ::close(socket);
    ::close(directory);
    return bound;
}

// "<stem>.<extension>" for the FIFO, the socket and the link to /dev/zero, stems "Pipe",
// "Socket" and "Zero"; the paths made, empty when one couldn't be made.
inline QStringList makeNonFiles(const QString& folder, const QString& extension = QStringLiteral("m4a"))
{
    const QString pipe = QStringLiteral("Pipe.") + extension;
    const QString socket = QStringLiteral("Socket.") + extension;
    const QString zero = QStringLiteral("Zero.") + extension;
    const QString prefix = folder + QLatin1Char('/');
    if (::mkfifo(QFile::encodeName(prefix + pipe).constData(), 0600) != 0 || !makeSocket(folder, socket)
        || ::symlink("/dev/zero", QFile::encodeName(prefix + zero).constData()) != 0)
        return {};
    return {prefix + pipe, prefix + socket, prefix + zero};
}

} // namespace pm::test
