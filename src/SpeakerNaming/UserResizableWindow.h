#pragma once
// Keeps a sheet's window resizable by the user within its minimum size: a size grip and no
// fixed-size constraint on its layout. Shared by the sheets that show a list. Main thread.

class QDialog;

namespace pm::UserResizableWindow {

void keep(QDialog& sheet);

} // namespace pm::UserResizableWindow
