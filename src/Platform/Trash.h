#pragma once
// The freedesktop Trash: moving a file there (with its .trashinfo) and putting it back
// (the file moved home without replacing anything, its .trashinfo removed). A file goes to
// the user's Trash when it is on the same drive, else to the Trash at its drive's top folder.
// Stateless; any thread.

#include <QString>

namespace pm::Trash {

// Gives the file's path in the Trash. Throws FileError (Operation::trash); FileError::noTrash
// when the file's drive has no Trash the desktop would use, and the file stays where it is.
QString moveToTrash(const QString& path);

// The info file that belongs to a path in a Trash's "files" folder; empty when the path
// is not in a Trash.
QString infoFile(const QString& pathInTrash);

// Removes the info file of a trashed path that has left the Trash; false when there was none.
bool forget(const QString& pathInTrash);

// Moves a trashed file to `destination` (never replacing a file) and removes its info file.
// Throws FileError (Operation::move).
void putBack(const QString& pathInTrash, const QString& destination);

} // namespace pm::Trash
