#pragma once
// The program's one rename that never replaces what is at the target, on every drive: the
// kernel's RENAME_NOREPLACE where the file system takes it; where it refuses the flag (FUSE
// drives such as exfat-fuse and ntfs-3g, NFS, older kernels) a hard link and an unlink, else an
// exclusive placeholder that only this rename goes over; and a change of letter case on a drive
// that folds case in two steps through a free name. Stateless; any thread.

#include <QString>

namespace pm::NoReplaceRename {

// Gives `from` the name `to` on the same file system. 0, or the errno of the failure: EEXIST
// when something is at `to`, EXDEV across file systems, EILSEQ when the drive can't hold the
// name (exFAT and FAT refuse \ : * ? " < > | in names, and say ENOENT).
int rename(const QString& from, const QString& to);

// Whether an errno is a file system's refusal of renameat2's flags rather than of the move.
bool isRefusedFlag(int code);

} // namespace pm::NoReplaceRename
