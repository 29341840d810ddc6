#include "UI/RecorderPanelServices.h"

#include "Core/AppInfo.h"
#include "Foundation/Clock.h"
#include "Models/ModelCatalog.h"
#include "UI/Pasteboard.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace pm {

namespace {

void showItem(const QString& file)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

} // namespace

RecorderPanelServices RecorderPanelServices::standard(AppWindows windows)
{
    RecorderPanelServices services;
    services.pasteboard = &Pasteboard::general();
    services.clock = &Clock::system();
    services.countdowns = Countdowns::timers(QCoreApplication::instance());
    services.windows = std::move(windows);
    services.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    services.showInFileManager = showItem;
    services.openFile = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    services.catalog = &ModelCatalog::shared();
    services.signedIn = [] { return false; };
    return services;
}

bool RecorderPanelServices::isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String(AppInfo::kURLScheme);
}

void RecorderPanelServices::openLink(const QUrl& url) const
{
    if (isOpenable(url) && openURL)
        openURL(url);
}

} // namespace pm
