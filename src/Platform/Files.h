#pragma once
// File moves that never replace an existing file (NoReplaceRename, on every drive); a move to
// another file system copies the file with its mode, dates and user extended attributes.
// Stateless; any thread.

#include <QString>

namespace pm::Files {

// Throws FileError (Operation::move) with the errno of the failure; EEXIST when `to` exists.
void move(const QString& from, const QString& to);

// Makes the folder and any missing folders above it; an existing folder is fine. Throws
// FileError (Operation::write) with the errno of the failure (ENOTDIR when a file is in the way).
void makeFolder(const QString& path);

// Makes a new folder that only the user may enter (0700), after any missing folders above
// it. Throws FileError (Operation::write) when anything is at the path already (EEXIST), so
// nobody else's folder or link is ever taken for it.
void makePrivateFolder(const QString& path);

// Removes what is at the path and, for a folder, everything in it, never following a link:
// a link is removed, not what it points to. What can't be removed stays and the rest still
// goes; false then, or when nothing is at the path.
bool removeTree(const QString& path);

// Removes one file or link (never a folder). Throws FileError (Operation::write) with the errno
// of the failure.
void removeFile(const QString& path);
// Whether anything (a dangling link included) is at the path.
bool exists(const QString& path);

// Copies a regular file's contents to a new file at `to`, which must not exist; a half-made
// copy goes away again. Throws FileError: notRegularFile for a FIFO, socket, device or folder,
// else read or write with the errno of the failure.
void copyToNewFile(const QString& from, const QString& to);

// The copying half of a move across file systems, for regular files: `to` must not exist.
// The source is removed only once the copy is complete. Throws FileError (notRegularFile
// for a FIFO, socket, device or folder; a link is refused as a move).
void moveByCopying(const QString& from, const QString& to);

} // namespace pm::Files
