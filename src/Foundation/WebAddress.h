#pragma once
// Web addresses the program builds: fixed https addresses made from build-time text, and
// a base address with a path component added, as every API client appends its paths.
// Stateless; any thread.

#include <QList>
#include <QString>
#include <QUrl>

namespace pm::WebAddress {

// An https address with a host made from fixed text; text that isn't one is a programming
// error and stops the program.
QUrl fixed(const QString& text);

// The base with one more path component (which may itself hold "/"), one "/" between them.
QUrl appendingPath(const QUrl& base, const QString& component);

// The address with its query made of the items, in order, each name and value encoded.
QUrl withQuery(QUrl url, const QList<std::pair<QString, QString>>& items);

} // namespace pm::WebAddress
