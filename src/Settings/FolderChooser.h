#pragma once
// How the General tab asks the user for the recordings folder: a function, so that checks can
// answer in its place; by default a modal folder dialog. Main thread.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pm {

// The chosen folder's path, or none when the user cancelled.
using FolderChooser = std::function<std::optional<QString>(QWidget* parent, const QString& start)>;

namespace FolderDialog {

// Folders only, starting at `start`, accepting with "Choose"; may create a folder.
std::optional<QString> choose(QWidget* parent, const QString& start);

} // namespace FolderDialog

} // namespace pm
