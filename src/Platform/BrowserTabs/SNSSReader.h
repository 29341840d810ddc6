#pragma once
// Reads a Chrome session file (SNSS: "SNSS", a version, then records of a size, a command and
// its payload) to the selected address of each open tab, in window and tab order. The file is
// the browser's, written while we read it: every size and length is checked against what is
// there, a cut record ends the reading with what came before it, and at most 64 MiB are read.
// Tab addresses are browsing data: never logged. Stateless; any thread.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm::SNSSReader {

inline constexpr qint64 kLongestRead = qint64(64) << 20;

// None when the bytes don't start as a session file.
std::optional<QStringList> openTabURLs(QByteArrayView bytes);

// The same of the file's first 64 MiB; none when it can't be read either.
std::optional<QStringList> openTabURLs(const QString& path);

} // namespace pm::SNSSReader
