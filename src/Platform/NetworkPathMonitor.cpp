#include "Platform/NetworkPathMonitor.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pm {

namespace {

bool usableAddress(const sockaddr* address)
{
    if (!address)
        return false;
    if (address->sa_family == AF_INET)
        return true;
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

FileDescriptor openRouteSocket()
{
    FileDescriptor fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
    if (fd.get() < 0)
        return fd;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (bind(fd.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) < 0)
        return FileDescriptor(-1);
    return fd;
}

struct InterfaceListFree {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};
using InterfaceList = std::unique_ptr<ifaddrs, InterfaceListFree>;

// Reads whatever is queued; the messages only say "something changed".
void drain(int fd)
{
    char buffer[16384];
    while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

} // namespace

NetworkPathMonitor::NetworkPathMonitor(Handler handler)
    : m_handler(std::move(handler))
    , m_socket(openRouteSocket())
    , m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // The first path is known before the constructor returns.
    Path first = current();
    m_handler(first);
    m_thread = std::thread([this, first] { run(first); });
}

NetworkPathMonitor::~NetworkPathMonitor()
{
    const uint64_t one = 1;
    if (m_wake.get() >= 0 && write(m_wake.get(), &one, sizeof one) < 0) {
        // The thread then only ends with the process; nothing else to do.
    }
    if (m_thread.joinable())
        m_thread.join();
}

NetworkPathMonitor::Path NetworkPathMonitor::current()
{
    Path path;
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return path;
    const InterfaceList list(first);
    for (const ifaddrs* entry = list.get(); entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
            continue;
        if (!usableAddress(entry->ifa_addr))
            continue;
        const QString name = QString::fromLocal8Bit(entry->ifa_name);
        if (!path.interfaces.contains(name))
            path.interfaces.append(name);
    }
    std::sort(path.interfaces.begin(), path.interfaces.end());
    path.online = !path.interfaces.isEmpty();
    return path;
}

void NetworkPathMonitor::run(Path last)
{
    pthread_setname_np(pthread_self(), "PM.NetPathWatch");
    if (m_socket.get() < 0 || m_wake.get() < 0)
        return;
    pollfd fds[2] = {{m_socket.get(), POLLIN, 0}, {m_wake.get(), POLLIN, 0}};
    while (true) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!fds[0].revents)
            continue;
        // An overflow (ENOBUFS) also means "something changed"; reading clears it.
        drain(m_socket.get());
        const Path now = current();
        if (now == last)
            continue;
        last = now;
        m_handler(now);
    }
}

} // namespace pm
