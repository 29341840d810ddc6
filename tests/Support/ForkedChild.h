#pragma once
// A function run in a forked child of the test, which ends it with _exit (nothing flushed, no
// leak check, as an abrupt end would), handed the write end of a pipe: what it wrote there and
// how it ended. Header-only; the test's thread, in a process without other threads.

#include <QByteArray>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace pm::test {

struct ChildEnd {
    QByteArray written;
    int status = -1;   // as waitpid gives it
    bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// `work` returns the child's exit code.
inline ChildEnd runInChild(const std::function<int(int out)>& work)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::_exit(work(ends[1]));
    }
    ::close(ends[1]);
    ChildEnd end;
    char buffer[4096];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        end.written.append(buffer, count);
    ::close(ends[0]);
    if (child > 0)
        ::waitpid(child, &end.status, 0);
    return end;
}

} // namespace pm::test
