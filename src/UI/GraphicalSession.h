#pragma once
// Whether the program has a display to show its windows on: the platform Qt will use and,
// for X11 and Wayland, a display server that answers. Checked before the application object
// exists, where Qt would abort without one. Stateless; the main thread.

#include <QString>
#include <optional>

namespace pm::GraphicalSession {

// Why no window can be shown, as one sentence; none when a display answers or the platform
// chosen through QT_QPA_PLATFORM needs none (offscreen, and the like).
std::optional<QString> problem();

} // namespace pm::GraphicalSession
