/*
 * Turns the build's gateway text into URLs, each parsed once at first use and then kept for the
 * life of the process. The calls form a chain: apiAddress() builds on address(), which returns
 * server(), so a bad text stops the program whichever is called first. The site's address is put
 * together separately and doesn't pass that check.
 */
#include "Core/ParleyminderGateway.h"

#include "Core/AppInfo.h"

namespace pm {

const QUrl& ParleyminderGateway::server()
{
    static const QUrl url = [] {
        const QString text = QLatin1String(AppInfo::kGatewayAddress);
        const QUrl parsed(text, QUrl::StrictMode);
        // A fixed text set at build time: one that isn't an https base address is a programming error.
        if (!parsed.isValid() || parsed.scheme() != QStringLiteral("https") || parsed.host().isEmpty()
            || (!parsed.path().isEmpty() && parsed.path() != QStringLiteral("/")))
            qFatal("The gateway address is not an https base address: %s", qPrintable(text));
        return parsed;
    }();
    return url;
}

const QUrl& ParleyminderGateway::address()
{
    return server();
}

const QUrl& ParleyminderGateway::apiAddress()
{
    static const QUrl url = [] {
        QUrl api = address();
        QString path = api.path();
        // server() lets through only an empty path or "/", so without this the second would give
        // "//v1".
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        api.setPath(path + QStringLiteral("/v1"));
        return api;
    }();
    return url;
}

QString ParleyminderGateway::siteURL()
{
    return QStringLiteral("https://") + QLatin1String(AppInfo::kSiteAddress);
}

} // namespace pm
