#include "Platform/AddressSpaceHandOver.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

// The C library's own clone, past any sanitizer's wrapper of it: ThreadSanitizer's starts the
// child through a record on the caller's stack, which the caller, sharing its memory, has
// overwritten by the time the child reads it.
extern "C" int __clone(int (*function)(void*), void* stack, int flags, void* argument, ...);

namespace pm::AddressSpaceHandOver {

namespace {

// The helper runs on this stack, in the address space it keeps alive.
alignas(64) char helperStack[64 * 1024];
int helperReadEnd = -1;

// Raw system calls only: the helper shares the process's memory and its thread's TLS, and must
// touch neither the allocator nor the sanitizers' state.
__attribute__((no_sanitize("address", "undefined", "thread"))) int waitForTheProcessToEnd(void*)
{
    const auto readEnd = unsigned(helperReadEnd);
    if (readEnd > 0)
        ::syscall(SYS_close_range, 0U, readEnd - 1, 0U);
    ::syscall(SYS_close_range, readEnd + 1, UINT_MAX, 0U);
    char byte = 0;
    // Nothing is ever written: the read ends at end of file, once the process has ended. Any
    // other failure ends the helper too, rather than spinning in an orphan.
    for (;;) {
        const long result = ::syscall(SYS_read, helperReadEnd, &byte, 1);
        if (result == 0 || (result < 0 && errno != EINTR))
            return 0;
    }
}

} // namespace

std::optional<pid_t> handOver()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    helperReadEnd = ends[0];
    const pid_t helper = ::__clone(waitForTheProcessToEnd, helperStack + sizeof helperStack, CLONE_VM | SIGCHLD, nullptr);
    ::close(ends[0]);
    if (helper < 0) {
        ::close(ends[1]);
        return std::nullopt;
    }
    // The write end stays open until the process ends.
    return helper;
}

} // namespace pm::AddressSpaceHandOver
