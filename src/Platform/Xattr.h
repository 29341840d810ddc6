#pragma once
// Extended attributes of files in the "user." namespace: names are given without
// the prefix ("com.northwick.parleyminder.role" is stored as "user.com.northwick…").
// Links are not followed unless asked. Stateless; any thread.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace pm::Xattr {

enum class Links { dontFollow, follow };

// The attribute's bytes, or absent when the file has none by that name or can't be read.
std::optional<QByteArray> get(const QString& path, const QString& name, Links links = Links::dontFollow);

// 0 on success, else the errno of the failure (ENOTSUP where the file system has none).
int set(const QString& path, const QString& name, const QByteArray& value, Links links = Links::dontFollow);
// The same, on an open file.
int set(int fd, const QString& name, const QByteArray& value);
int remove(const QString& path, const QString& name, Links links = Links::dontFollow);

// Every user attribute of the file, names without the prefix.
QMap<QString, QByteArray> all(const QString& path, Links links = Links::dontFollow);

} // namespace pm::Xattr
