#pragma once
// Gives the keyboard to a dialog (a sheet, an alert, a file chooser) as it opens, and back to the
// control that had it once the dialog closes: its window is made active again and the control
// focused, also where no window manager does that (there every later key was lost). While a
// dialog is open, the window it blocks never keeps the keys. A control gone or hidden meanwhile
// leaves the focus on its window. Owns one application-wide event
// filter holding guarded pointers only; main thread.

namespace pm::FocusReturn {

// Installs the filter on the application; calling it again changes nothing.
void install();

} // namespace pm::FocusReturn
