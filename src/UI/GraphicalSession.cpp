/*
 * Reads the environment to tell which display system Qt would pick, then tries a real connection
 * to it and drops it again. problem() is the entry and calls a probe only once the variable that
 * probe depends on is known to be non-empty. It returns at the first obstacle found, and nothing
 * is kept between calls.
 */
#include "UI/GraphicalSession.h"

#include "Platform/FileDescriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <xcb/xcb.h>

namespace pm {

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

QString notAnswering(const QString& display)
{
    //: %1 = the display's name, such as :0 or wayland-0
    return QCoreApplication::translate("GraphicalSession",
                                       "Parleyminder needs a graphical session, and the display %1 doesn't answer.")
        .arg(display);
}

bool xServerAnswers()
{
    // xcb_connect gives a connection in an error state rather than none: it is closed either way.
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    // A null display name makes xcb_connect read DISPLAY itself, the variable problem() has just
    // checked.
    return xcb_connection_has_error(connection.get()) == 0;
}

// The compositor's socket: WAYLAND_DISPLAY as a path, or a name in XDG_RUNTIME_DIR.
bool compositorAnswers()
{
    QString path = qEnvironmentVariable("WAYLAND_DISPLAY");
    // With XDG_RUNTIME_DIR as /run/user/1000, the name wayland-0 becomes /run/user/1000/wayland-0;
    // an absolute path is used as it stands.
    if (!path.startsWith(QLatin1Char('/')))
        path = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + path;
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, because the zeroed address has to keep one byte as the
    // path's terminating null. Where sun_path holds 108 bytes, a path of 107 is the longest that
    // passes.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return socket.get() >= 0 && ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

} // namespace

std::optional<QString> GraphicalSession::problem()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool hasX = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool hasWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Without QT_QPA_PLATFORM, DISPLAY decides: when it and WAYLAND_DISPLAY are both set, only the
    // X server is probed. A platform such as offscreen leaves both flags false, so no check
    // applies.
    const bool wantsX = platform.startsWith(QLatin1String("xcb")) || (platform.isEmpty() && hasX);
    const bool wantsWayland = platform.startsWith(QLatin1String("wayland")) || (platform.isEmpty() && !hasX);
    if (wantsX && !hasX)
        return QCoreApplication::translate("GraphicalSession",
                                           "Parleyminder needs a graphical session, and DISPLAY isn't set.");
    if (wantsX && !xServerAnswers())
        return notAnswering(qEnvironmentVariable("DISPLAY"));
    if (wantsWayland && !hasWayland)
        return QCoreApplication::translate(
            "GraphicalSession", "Parleyminder needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set.");
    if (wantsWayland && !compositorAnswers())
        return notAnswering(qEnvironmentVariable("WAYLAND_DISPLAY"));
    return std::nullopt;
}

} // namespace pm
