#pragma once
// Unpacking a release archive (.tar.gz) with libarchive into a folder: only regular files and
// folders, execute bits kept; any entry that is absolute, climbs with "..", is a link or a
// device stops the unpacking before it is written. Stateless; called on a worker thread, it
// writes from a short-lived thread of its own, which has its own working folder.

#include <QString>

namespace pm::ArchiveExtraction {

inline constexpr char kToolName[] = "tar";

// Writes the archive's entries below folder, which must exist. Throws UpdateError::tool
// ("tar", the refused entry's name or libarchive's message), FileError when the archive
// can't be opened, CancellationError on a cancel of the current task. What was written
// before a failure stays for the caller to remove.
void unpack(const QString& archive, const QString& folder);

} // namespace pm::ArchiveExtraction
