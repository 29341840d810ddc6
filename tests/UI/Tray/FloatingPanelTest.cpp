// The Mini Recorder's window as an X11 window manager sees it: each time it is shown, also
// after being sent behind and brought up again (a change of flags can make a new native
// window), it asks to be on every workspace. A stand-in window manager listens on the root
// window of the tray harness's X display.

#include "UI/AllWorkspaces.h"
#include "UI/FloatingPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace pm {
namespace {

struct Request {
    xcb_window_t window;
    xcb_atom_t type;
    uint32_t first;
    uint32_t second;
    bool operator==(const Request&) const = default;
};

// Sees the requests that clients send to the root window, as a window manager would.
class StandInWindowManager {
public:
    StandInWindowManager() : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~StandInWindowManager() { xcb_disconnect(m_connection); }

    xcb_connection_t* connection() const { return m_connection; }

    QList<Request> requests()
    {
        // A round trip: what the server did before it is queued here.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        QList<Request> requests;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                requests.append({message->window, message->type, message->data.data32[0], message->data.data32[1]});
            }
            std::free(event);
        }
        return requests;
    }

private:
    xcb_connection_t* m_connection;
};

TEST(FloatingPanel, EachShowAsksTheWindowManagerToKeepItOnEveryWorkspace)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        GTEST_SKIP() << "needs an X display (scripts/tray-harness.sh)";
    StandInWindowManager manager;
    ASSERT_EQ(xcb_connection_has_error(manager.connection()), 0);
    const xcb_atom_t state = AllWorkspaces::atom(manager.connection(), "_NET_WM_STATE");
    const xcb_atom_t sticky = AllWorkspaces::atom(manager.connection(), "_NET_WM_STATE_STICKY");
    const xcb_atom_t desktop = AllWorkspaces::atom(manager.connection(), "_NET_WM_DESKTOP");

    FloatingPanel panel;
    for (const bool floating : {true, false, true}) {
        panel.setFloating(floating);
        panel.show();
        QCoreApplication::processEvents();
        QGuiApplication::sync();
        const auto window = xcb_window_t(panel.winId());
        EXPECT_EQ(manager.requests(), (QList<Request>{{window, state, 1, sticky}, {window, desktop, 0xFFFFFFFF, 1}}))
            << "floating " << floating;
    }
    panel.hide();
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    EXPECT_TRUE(manager.requests().isEmpty()) << "a hidden panel asks nothing";
}

} // namespace
} // namespace pm
