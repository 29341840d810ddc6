#pragma once
// The desktop's file manager: shows files selected in their folder through its
// org.freedesktop.FileManager1 D-Bus interface, else opens the folder. Owns nothing;
// main thread (the D-Bus call waits for the file manager's answer).

#include <QStringList>

namespace pm::FileManager {

// At least one file; without the interface, the first file's folder opens.
void showItems(const QStringList& files);
// The folder itself in the file manager.
void openFolder(const QString& folder);

} // namespace pm::FileManager
