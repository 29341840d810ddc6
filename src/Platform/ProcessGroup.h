#pragma once
// The end of one child run: the child leads a process group of its own, and a time limit
// or a cancel signals the whole group (SIGTERM, then SIGKILL after a grace) and wakes every
// thread that waits on the run's pipes, so that a grandchild holding a pipe open can't hold
// the run. Owns the wake-up descriptor and a descriptor of the leader. Any thread may end
// the run; the waits run on the threads that serve its pipes.

#include "Platform/FileDescriptor.h"

#include <QList>
#include <chrono>
#include <mutex>
#include <optional>
#include <sys/types.h>

namespace pm {

class ProcessGroup {
public:
    enum class Ending { none, timedOut, cancelled };

    // wake: an eventfd that nothing else reads.
    explicit ProcessGroup(FileDescriptor wake);
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    // Takes the launched child, leader of its own group, and starts the time limit; an end
    // asked before signals the group at once. False with errno set when the leader can't be
    // watched (it is then killed).
    bool adopt(pid_t leader, double timeout);

    // The processes of the group still running, read from /proc; zombies have ended already.
    static QList<pid_t> liveMembers(pid_t group);

    // Any thread, any number of times; the first reason stays.
    void end(Ending why);
    Ending ending() const;

    // Waits until the descriptor is ready for the events (or hung up). False when the run
    // ended first, or when the limit passed, which ends it as timed out.
    bool waitFor(int fd, short events);

    // The same for the leader's exit.
    bool waitForExit();

    // After an end: SIGKILL to the group once the leader has exited or the grace has passed,
    // then waits for the leader. Nothing when the run didn't end early.
    void finish(double grace);

private:
    std::optional<int> remainingMilliseconds() const;
    void signalGroup(int number) const;

    FileDescriptor m_wake;
    FileDescriptor m_leaderExit{-1};
    pid_t m_leader = 0;
    std::chrono::steady_clock::time_point m_deadline;
    mutable std::mutex m_mutex;
    Ending m_ending = Ending::none;
};

} // namespace pm
