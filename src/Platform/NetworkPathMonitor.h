#pragma once
// Watches the computer's network path through rtnetlink: which interfaces are up with
// an address, and whether any is. Owns one listener thread and its netlink socket.
// Created on any thread; the handler runs there once, then on the listener thread.

#include "Platform/FileDescriptor.h"

#include <QStringList>
#include <functional>
#include <thread>

namespace pm {

class NetworkPathMonitor {
public:
    struct Path {
        bool online = false;
        QStringList interfaces;  // sorted ascending
        bool operator==(const Path&) const = default;
    };
    using Handler = std::function<void(const Path&)>;

    // Starts listening; the handler gets the current path at once (on the calling
    // thread), then every change (on the listener thread).
    // Without netlink (a sandbox) the handler only ever gets the first path.
    explicit NetworkPathMonitor(Handler handler);
    ~NetworkPathMonitor();
    NetworkPathMonitor(const NetworkPathMonitor&) = delete;
    NetworkPathMonitor& operator=(const NetworkPathMonitor&) = delete;

    // The path as the interfaces show it now: up, running, not loopback, with an
    // IPv4 or a non-link-local IPv6 address.
    static Path current();

private:
    void run(Path last);

    Handler m_handler;
    FileDescriptor m_socket;
    FileDescriptor m_wake;
    std::thread m_thread;
};

} // namespace pm
