#pragma once
// Web addresses extended by path: a component (which may hold "/" itself) appended to an
// address's path with exactly one "/" between them. Stateless; any thread.

#include <QString>
#include <QUrl>

namespace pm::URLPath {

// "https://host" or "https://host/" with "v1/events" gives "https://host/v1/events";
// "https://host/base/" with "v1" gives "https://host/base/v1".
QUrl appending(const QUrl& url, const QString& component);

} // namespace pm::URLPath
