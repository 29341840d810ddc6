#pragma once
// What every window of the program needs to be used from the keyboard and by a screen reader:
// the focus frame of buttons, Space and Return for the focused control, the focus given back
// after a dialog closes, and the window role of windows made of plain widgets. Main thread.

namespace pm::KeyboardAccess {

// Installs them for the application's lifetime; calling it again changes nothing.
void install();

} // namespace pm::KeyboardAccess
