/*
 * Makes and extends web addresses, working on copies so that a base address can be used again.
 */
#include "Foundation/WebAddress.h"

#include <QUrlQuery>

namespace pm::WebAddress {

QUrl fixed(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // StrictMode makes malformed text invalid instead of mending it, so a typing error stops here.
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

QUrl withQuery(QUrl url, const QList<std::pair<QString, QString>>& items)
{
    QUrlQuery query;
    for (const auto& [name, value] : items)
        query.addQueryItem(name, value);
    // Replaces a query the address already had.
    url.setQuery(query);
    return url;
}

} // namespace pm::WebAddress
