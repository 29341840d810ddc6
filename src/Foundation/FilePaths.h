#pragma once
// The rules for file locations: the one standard form of a path that is compared or used
// as a key, and the parts of a file name around its extension (what follows the name's
// last period, unless that period is its first or last character or a space follows it
// somewhere: "14.03 Zoom" has none). Stateless; any thread.

#include <QString>
#include <QStringView>

namespace pm::FilePaths {

// Absolute (a relative path is taken from the current folder), without ".", ".." and
// doubled separators; links are not resolved.
QString standardized(const QString& path);

// The path's last component: "a/X 14.03.m4a" gives "X 14.03.m4a".
QStringView name(QStringView path);

// The path's last component without its extension: "a/X 14.03.m4a" gives "X 14.03";
// ".hidden", "X." and "X 14.03 Zoom" have no extension and stay whole.
QString nameWithoutExtension(QStringView path);
// The same, as a part of `path`.
QStringView stem(QStringView path);

// The path up to its extension's period, all of it when it has none: "a/X 14.03.m4a" gives
// "a/X 14.03".
QStringView withoutExtension(QStringView path);

// The path's extension without its period, in its own letter case; empty when none.
QString extension(QStringView path);

// The path with a period and the extension appended; unchanged for an empty extension.
QString appendingExtension(QStringView path, QStringView extension);

// The path with its extension (when it has one) replaced by the given one.
QString replacingExtension(QStringView path, QStringView extension);

} // namespace pm::FilePaths
