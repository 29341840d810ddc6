/*
 * Wires the recorder's outside services to the real desktop and filters the links it opens.
 * standard() fills the struct, and openLink() passes an address to the openURL function only after
 * isOpenable() accepts its scheme.
 */
#include "UI/RecorderPanelServices.h"

#include "App/FileManager.h"
#include "Core/AppInfo.h"
#include "Foundation/Clock.h"
#include "Models/ModelCatalog.h"
#include "UI/Pasteboard.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace pm {

RecorderPanelServices RecorderPanelServices::standard(AppWindows& windows)
{
    RecorderPanelServices services;
    services.pasteboard = &Pasteboard::general();
    services.clock = &Clock::system();
    // QCoreApplication::instance() is null until the application object exists, so standard() has
    // to be called after that.
    services.countdowns = Countdowns::timers(QCoreApplication::instance());
    services.windows = &windows;
    services.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    services.showInFileManager = [](const QString& file) { FileManager::showItems({file}); };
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
    // A refused scheme and a missing openURL both end silently.
    if (isOpenable(url) && openURL)
        openURL(url);
}

} // namespace pm
