/*
 * Asks the file manager over the session bus to select the files and, if that fails, opens a
 * folder through the desktop's URL handler.
 */
#include "App/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace pm::FileManager {

void showItems(const QStringList& files)
{
    // The interface takes URIs, not paths.
    QStringList uris;
    for (const QString& file : files)
        uris.append(QUrl::fromLocalFile(file).toString());
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << uris << QString();
    // Any error reply, such as no service by that name or no answer in time, leads to the
    // fallback.
    if (QDBusConnection::sessionBus().call(call).type() != QDBusMessage::ErrorMessage)
        return;
    // Here an empty list would have no first file to take the folder from.
    openFolder(QFileInfo(files.first()).absolutePath());
}

void openFolder(const QString& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace pm::FileManager
