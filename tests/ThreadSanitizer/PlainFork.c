// Preloaded into the race-checking tree's test runs (scripts/tsan.sh). QProcess starts its children
// with a clone that shares the parent's memory while the parent waits (vfork-like): the child then
// runs ThreadSanitizer's interceptors on the parent thread's own state, and from then on the
// sanitizer no longer sees that thread's locking. Such a clone becomes a plain fork here; the child
// runs the same function, the parent gets the same answers (the child's id, its pidfd). Any other
// clone goes on unchanged. Built without the sanitizer: it also loads into the tools that run the tests.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef CLONE_PIDFD
#define CLONE_PIDFD 0x00001000
#endif

typedef int (*CloneCall)(int (*)(void*), void*, int, void*, ...);

static int asFork(int (*function)(void*), void* argument, int flags, int* pidfd)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(function(argument));
    if (child < 0 || !(flags & CLONE_PIDFD))
        return child;
    const int descriptor = (int)syscall(SYS_pidfd_open, child, 0);
    if (descriptor < 0) {
        const int error = errno;
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
        errno = error;
        return -1;
    }
    *pidfd = descriptor;
    return child;
}

int clone(int (*function)(void*), void* stack, int flags, void* argument, ...)
{
    // The optional arguments are read whether given or not, as the C library's own clone does.
    va_list rest;
    va_start(rest, argument);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);

    const int vforkLike = CLONE_VM | CLONE_VFORK;
    if ((flags & vforkLike) == vforkLike && (flags & ~(vforkLike | CLONE_PIDFD | CSIGNAL)) == 0
        && (flags & CSIGNAL) == SIGCHLD)
        return asFork(function, argument, flags, (int*)parentTid);
    static CloneCall next;
    if (!next)
        next = (CloneCall)dlsym(RTLD_NEXT, "clone");
    return next(function, stack, flags, argument, parentTid, tls, childTid);
}
