#pragma once
// What a screen reader is told of a window made of a plain widget (Settings, Activity, the
// update window, the Mini Recorder): a window, named by its title, not an unnamed "filler".
// Dialogs and main windows keep Qt's own roles. Keeps one accessibility factory; main thread.

namespace pm::WindowAccessible {

// Installs the factory; calling it again changes nothing.
void install();

} // namespace pm::WindowAccessible
