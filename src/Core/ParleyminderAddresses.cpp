#include "Core/ParleyminderAddresses.h"

#include "Core/AppInfo.h"
#include "Foundation/URLPath.h"

namespace pm {

const QUrl& ParleyminderAddresses::server()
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

const QUrl& ParleyminderAddresses::address()
{
    return server();
}

const QUrl& ParleyminderAddresses::apiAddress()
{
    static const QUrl url = URLPath::appending(address(), QStringLiteral("v1"));
    return url;
}

QString ParleyminderAddresses::siteURL()
{
    return QStringLiteral("https://") + QLatin1String(AppInfo::kSiteAddress);
}

} // namespace pm
