#pragma once
// The drive a file is on, as the Trash sees it: its device, its top folder (the highest folder
// above the file on the same file system) and whether the desktop keeps a Trash there at all
// (never on the system's own mounts or on memory file systems, as GIO judges them).
// Stateless; any thread.

#include <QString>
#include <optional>
#include <sys/types.h>

namespace pm::TrashDrive {

// The device of what is at the path, links followed; absent when it can't be read (errno then
// tells why).
std::optional<dev_t> device(const QString& path);

// The highest folder above `folder`, itself included, on the device given (the folder's own).
QString topFolder(const QString& folder, dev_t device);

// False for a file on a mount the desktop's own Trash never uses nor lists.
bool keepsTrash(const QString& file);

} // namespace pm::TrashDrive
