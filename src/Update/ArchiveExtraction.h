#pragma once
// Unpacking a release archive (.tar.gz) with libarchive into a folder: only regular files and
// folders, execute bits kept. Every header is read first, and nothing is written when an
// entry is absolute, climbs with "..", is a link or a device, when the entries' sizes add up
// to more than the limit, or when the folder's disk hasn't room for them; a write that fails
// later fails the unpacking. Stateless; called on a worker thread, it writes from a
// short-lived thread of its own, which has its own working folder.

#include <QString>
#include <QtGlobal>

namespace pm::ArchiveExtraction {

inline constexpr char kToolName[] = "tar";

// Writes the archive's entries below folder, which must exist, when their sizes add up to
// `limit` bytes at most. Throws UpdateError::tooLarge past the limit, UpdateError::diskFull
// (the disk's mount point) when the disk hasn't room or a write finds it full,
// UpdateError::tool ("tar", the refused entry's name or libarchive's message), FileError when
// the archive can't be opened, CancellationError on a cancel of the current task. What was
// written before a failure stays for the caller to remove.
void unpack(const QString& archive, const QString& folder, qint64 limit);

} // namespace pm::ArchiveExtraction
