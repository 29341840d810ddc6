#include "Foundation/WebAddress.h"

namespace pm::WebAddress {

QUrl fixed(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty())
        qFatal("Not an https address: %s", qPrintable(text));
    return url;
}

QUrl appendingPath(const QUrl& base, const QString& component)
{
    QUrl url = base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + component);
    return url;
}

} // namespace pm::WebAddress
