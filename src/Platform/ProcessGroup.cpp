#include "Platform/ProcessGroup.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pm {

namespace {

using Clock = std::chrono::steady_clock;

int pidfdOpen(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

int milliseconds(double seconds)
{
    return int(std::ceil(std::max(seconds, 0.0) * 1000.0));
}

// Polls until the descriptor is ready or the wait runs out (-1: no limit), through interruptions.
bool pollOne(int fd, short events, int timeoutMilliseconds)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMilliseconds);
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

} // namespace

ProcessGroup::ProcessGroup(FileDescriptor wake)
    : m_wake(std::move(wake))
{
}

bool ProcessGroup::adopt(pid_t leader, double timeout)
{
    // A zombie leader keeps the group's id reserved: the descriptor watches it without
    // reaping it, so signalling the group never reaches a stranger.
    const int exitDescriptor = pidfdOpen(leader);
    std::lock_guard lock(m_mutex);
    m_leader = leader;
    m_deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    if (exitDescriptor < 0) {
        const int code = errno;
        // Without a leader, kill(-0) would reach this program's own group.
        if (leader > 0)
            ::kill(-leader, SIGKILL);
        errno = code;
        return false;
    }
    m_leaderExit = FileDescriptor(exitDescriptor);
    if (m_ending != Ending::none)
        signalGroup(SIGTERM);
    return true;
}

void ProcessGroup::end(Ending why)
{
    std::lock_guard lock(m_mutex);
    if (m_ending != Ending::none)
        return;
    m_ending = why;
    if (m_leader > 0)
        signalGroup(SIGTERM);
    const std::uint64_t one = 1;
    // The counter is never read, so every later wait sees it.
    [[maybe_unused]] const ssize_t written = ::write(m_wake.get(), &one, sizeof one);
}

ProcessGroup::Ending ProcessGroup::ending() const
{
    std::lock_guard lock(m_mutex);
    return m_ending;
}

void ProcessGroup::signalGroup(int number) const
{
    ::kill(-m_leader, number);
}

std::optional<int> ProcessGroup::remainingMilliseconds() const
{
    const double left = std::chrono::duration<double>(m_deadline - Clock::now()).count();
    if (left <= 0)
        return std::nullopt;
    return milliseconds(left);
}

bool ProcessGroup::waitFor(int fd, short events)
{
    for (;;) {
        const std::optional<int> left = remainingMilliseconds();
        if (!left) {
            end(Ending::timedOut);
            return false;
        }
        pollfd entries[] = {{fd, events, 0}, {m_wake.get(), POLLIN, 0}};
        const int ready = ::poll(entries, 2, *left);
        if (ready < 0 && errno != EINTR)
            return false;
        if (entries[1].revents != 0)
            return false;
        if (entries[0].revents != 0)
            return true;
    }
}

bool ProcessGroup::waitForExit()
{
    return waitFor(m_leaderExit.get(), POLLIN);
}

void ProcessGroup::finish(double grace)
{
    if (ending() == Ending::none)
        return;
    pollOne(m_leaderExit.get(), POLLIN, milliseconds(grace));
    // Members that outlive the leader, or ignore SIGTERM, go now.
    signalGroup(SIGKILL);
    pollOne(m_leaderExit.get(), POLLIN, -1);
}

QList<pid_t> ProcessGroup::liveMembers(pid_t group)
{
    QList<pid_t> members;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid pgrp …: the name may hold spaces and parentheses.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z")
            members.append(pid);
    }
    return members;
}

} // namespace pm
