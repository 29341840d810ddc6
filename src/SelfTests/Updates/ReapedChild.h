#pragma once
// A child process that the update checks start as a stand-in for the running program, reaped
// by a thread of its own the moment it ends, so that `kill -0` stops finding it at once (an
// orphan would wait for the system's init). Owns that thread, joined when the value goes; the
// thread that runs the checks.

#include <QStringList>
#include <sys/types.h>
#include <thread>

namespace pm {

class ReapedChild {
public:
    // Starts the program (looked up on PATH) with the arguments, its standard streams on the
    // null device. Throws Processes::LaunchFailure.
    ReapedChild(const QString& program, const QStringList& arguments);
    // Waits for the child's end.
    ~ReapedChild();
    ReapedChild(const ReapedChild&) = delete;
    ReapedChild& operator=(const ReapedChild&) = delete;

    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
    std::thread m_reaper;
};

} // namespace pm
