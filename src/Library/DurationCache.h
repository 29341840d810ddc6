#pragma once
// The durations a library has read, kept in a small file so that the next launch finds them
// without opening the audio again: each file's path with the size and modification time it
// had when its duration was read (an absent duration means "not audio"). Plain functions
// over values; any thread.

#include "Library/RecordingLibrary.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace pm::DurationCache {

struct Entry {
    RecordingLibrary::FileStamp stamp;
    std::optional<double> duration;
    bool operator==(const Entry&) const = default;
};

// Keyed by the file's standardized path.
using Entries = QHash<QString, Entry>;

QByteArray encode(const Entries& entries);
// What can be read of the bytes: a damaged or foreign file gives nothing, an entry that
// doesn't read is skipped.
Entries decode(const QByteArray& bytes);

// Nothing when the file is missing or can't be read.
Entries read(const QString& path);
// Replaces the file in one step; false when it couldn't be written (a cache: nothing is lost).
bool write(const QString& path, const Entries& entries);

} // namespace pm::DurationCache
