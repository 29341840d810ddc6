#pragma once
// What a drive takes for one name: on a drive that folds case (exFAT, FAT, ext4 with casefold,
// NTFS for Windows' names) "Budget.m4a" and "budget.m4a" are one directory entry, though
// exfat-fuse even gives the two spellings different inode numbers. Told by what the drive does:
// the other spelling opens an entry the folder lists under another name. Stateless; any thread.

#include <QString>

namespace pm::NameSpellings {

// Whether `spelling`, the name of `path` in other letter case (or another Unicode form), opens
// the entry at `path` and no entry of its own. Two names of one file (hard links) are two
// entries: false.
bool isOtherSpelling(const QString& path, const QString& spelling);

// Whether the folder's drive takes a name in other letter case for the entry it holds: asked of
// the drive with a name of the folder's that has letters. False when the folder has none.
bool foldsCase(const QString& folder);

} // namespace pm::NameSpellings
