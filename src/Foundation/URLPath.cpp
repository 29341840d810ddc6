/*
 * Joins a path component to a copy of an address, dropping one trailing slash of its path first.
 */
#include "Foundation/URLPath.h"

namespace pm::URLPath {

QUrl appending(const QUrl& url, const QString& component)
{
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QUrl appended = url;
    appended.setPath(path + QLatin1Char('/') + component);
    return appended;
}

} // namespace pm::URLPath
