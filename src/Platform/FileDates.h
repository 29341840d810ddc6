#pragma once
// The dates of a file as the program uses them: content modification, and creation as the
// earlier of the birth time (statx) and the modification time, since Linux can't set birth times.
// Stateless; any thread.

#include <QDateTime>
#include <QString>
#include <optional>

namespace pm::FileDates {

// A time stamp from the file system (seconds and nanoseconds since the epoch), in UTC.
QDateTime fromTimestamp(qint64 seconds, quint32 nanoseconds);

// The earlier of the two dates that are present; absent when neither is.
std::optional<QDateTime> creation(const std::optional<QDateTime>& birth, const std::optional<QDateTime>& modified);

// Links are not followed; absent when the file can't be read.
std::optional<QDateTime> creationDate(const QString& path);
std::optional<QDateTime> modificationDate(const QString& path);

// Sets the content modification date (access date unchanged); false on failure.
bool setModificationDate(const QString& path, const QDateTime& date);

} // namespace pm::FileDates
