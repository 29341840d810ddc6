#pragma once
// Asks an X11 window manager to keep a shown window on every workspace: the EWMH requests
// for the sticky state and for all desktops, sent to the root window once the window is
// mapped (the window manager answers by setting the window's properties). Does nothing on
// other platforms. Main thread.

#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace pm::AllWorkspaces {

void request(QWidget& window);

// The X atom of the name, made when it doesn't exist yet; none (0) when the server doesn't answer.
uint32_t atom(xcb_connection_t* connection, const char* name);

} // namespace pm::AllWorkspaces
