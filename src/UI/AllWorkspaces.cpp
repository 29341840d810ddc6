/*
 * Looks up the atoms it needs, then sends the window manager two client messages about one window.
 * A missing connection, a hidden window, a missing screen or an atom without an answer ends the
 * request quietly, before either message is sent.
 */
#include "UI/AllWorkspaces.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace pm::AllWorkspaces {

namespace {

constexpr uint32_t kAdd = 1;  // _NET_WM_STATE_ADD
// In EWMH this desktop number stands for all of them.
constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;
// Tells the window manager that the request comes from a normal application and not from a pager.
constexpr uint32_t kFromApplication = 1;

// XCB hands each reply over in memory of malloc's.
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};

// Takes at most five values, the room a client message has in format 32; those left out stay zero.
// The message names the window but goes to the root, where the event masks let the window manager
// receive it.
void sendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    int at = 0;
    for (const uint32_t value : data)
        message.data.data32[at++] = value;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

} // namespace

// Waits for the server's reply, so each call costs a round trip.
uint32_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, ReplyFree> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void request(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers as X11 but has no connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.isVisible())
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return;
    const xcb_window_t root = screens.data->root;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t sticky = atom(connection, "_NET_WM_STATE_STICKY");
    const xcb_atom_t desktop = atom(connection, "_NET_WM_DESKTOP");
    if (state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return;
    // The values are the action, the first property, no second property and the source of the
    // request.
    sendToRoot(connection, root, id, state, {kAdd, sticky, 0, kFromApplication, 0});
    sendToRoot(connection, root, id, desktop, {kEveryDesktop, kFromApplication, 0, 0, 0});
    // XCB buffers its requests, so without the flush the two messages could wait until something
    // else is sent.
    xcb_flush(connection);
}

} // namespace pm::AllWorkspaces
