#pragma once
// Unpacking a release archive (.tar.gz) with libarchive into a folder: only regular files and
// folders, execute bits kept. Every header is read first, and nothing is written when an
// entry is absolute, climbs with "..", is a link or a device, when the entries pass the limits
// (their sizes added up, or their count), or when the folder's disk hasn't room for them (its
// free blocks, or its free file entries); a write that fails later fails the unpacking.
// Stateless; called on a worker thread, it writes from a short-lived thread of its own, which
// has its own working folder.

#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace pm::ArchiveExtraction {

inline constexpr char kToolName[] = "tar";

// What an archive may unpack to.
struct Limits {
    qint64 bytes = std::numeric_limits<qint64>::max();    // the entries' sizes added up
    qint64 entries = std::numeric_limits<qint64>::max();  // files and folders
};

// What the disk holding a folder has free, as statvfs tells it.
struct Room {
    qint64 blockSize = 1;
    qint64 freeBlocks = 0;
    std::optional<qint64> freeEntries;  // none where the disk makes file entries as it needs them
};

// The room on the disk holding the folder. Throws FileError.
Room roomIn(const QString& folder);

// Writes the archive's entries below folder, which must exist, within the limits and the room
// (the folder's disk's unless given). Throws UpdateError::tooLarge past the limit of bytes,
// UpdateError::tooManyFiles past the limit of entries, UpdateError::diskFull (the disk's mount
// point) when the disk hasn't room for the bytes or a write finds it full,
// UpdateError::noRoomForFiles when it hasn't room for the entries, UpdateError::tool ("tar",
// the refused entry's name or libarchive's message), FileError when the archive can't be
// opened, CancellationError on a cancel of the current task. What was written before a failure
// stays for the caller to remove.
void unpack(const QString& archive, const QString& folder, const Limits& limits);
void unpack(const QString& archive, const QString& folder, const Limits& limits, const Room& room);

} // namespace pm::ArchiveExtraction
