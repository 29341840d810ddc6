#pragma once
// The keys that close a window of the program: Ctrl+W, and for the Settings and Activity
// windows also Escape, as in the desktop's own settings windows. A closed window goes as its
// close button makes it go. Owns the action it adds to the window; main thread.

class QWidget;

namespace pm::CloseKeys {

enum class Keys { closeShortcut, closeShortcutAndEscape };

void add(QWidget& window, Keys keys);

} // namespace pm::CloseKeys
