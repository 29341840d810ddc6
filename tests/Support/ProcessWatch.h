#pragma once
// Watching processes that a check starts only indirectly, without sleeping: a FIFO on which
// a child says it is ready, a task cancelled once it is, the exit of a process that isn't our
// child (pidfd), and the live members of a process group. Owns the FIFO's descriptor; test
// thread.

#include "Foundation/Cancellation.h"
#include "Platform/ProcessGroup.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace pm::test {

namespace detail {

inline int remainingMilliseconds(std::chrono::steady_clock::time_point deadline)
{
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? int(std::ceil(left * 1000)) : 0;
}

inline std::chrono::steady_clock::time_point after(double seconds)
{
    return std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace detail

class ReadySignal {
public:
    explicit ReadySignal(QString path)
        : m_path(std::move(path))
    {
        ::mkfifo(QFile::encodeName(m_path).constData(), 0600);
        // Open now, without waiting for a writer, so that the child's open never blocks.
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~ReadySignal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadySignal(const ReadySignal&) = delete;
    ReadySignal& operator=(const ReadySignal&) = delete;

    const QString& path() const { return m_path; }

    // The first line written to the FIFO, without its line feed; none when none came in time.
    std::optional<QByteArray> waitForLine(double seconds)
    {
        const auto deadline = detail::after(seconds);
        QByteArray line;
        while (m_fd >= 0) {
            pollfd entry{m_fd, POLLIN, 0};
            if (::poll(&entry, 1, detail::remainingMilliseconds(deadline)) <= 0)
                return std::nullopt;
            char c;
            const ssize_t got = ::read(m_fd, &c, 1);
            if (got == 1 && c == '\n')
                return line;
            if (got == 1)
                line.append(c);
            else if (got == 0 || errno != EAGAIN)
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    QString m_path;
    int m_fd = -1;
};

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct CancelledRun {
    std::optional<pid_t> ready;  // what the process said on the FIFO: its pid
    pid_t group = -1;            // its process group then
    double secondsToReturn = 0;  // from the cancel to the work's return
    std::exception_ptr thrown;
};

// Runs the work as a task on a thread of its own, cancels it once a process says on the FIFO
// that it is ready (or after 30 s without a word), and waits for it.
template <typename Work>
CancelledRun cancelWhenReady(ReadySignal& signal, Work work)
{
    CancelledRun run;
    std::stop_source task;
    std::jthread runner([&] {
        const Cancellation::Scope scope(task.get_token());
        try {
            work();
        } catch (...) {
            run.thrown = std::current_exception();
        }
    });
    if (const std::optional<QByteArray> line = signal.waitForLine(30)) {
        run.ready = pid_t(line->toInt());
        run.group = ::getpgid(*run.ready);
    }
    const auto cancelled = std::chrono::steady_clock::now();
    task.request_stop();
    runner.join();
    run.secondsToReturn = secondsSince(cancelled);
    return run;
}

// Whether the process ends (or is already gone) within the bound.
inline bool exitsWithin(pid_t pid, double seconds)
{
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd entry{fd, POLLIN, 0};
    const bool exited = ::poll(&entry, 1, int(std::ceil(seconds * 1000))) > 0;
    ::close(fd);
    return exited;
}

// The processes of the group that are still running (zombies left out).
inline QList<pid_t> liveMembers(pid_t group)
{
    return ProcessGroup::liveMembers(group);
}

} // namespace pm::test
