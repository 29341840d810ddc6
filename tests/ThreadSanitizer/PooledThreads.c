// Preloaded into the race-checking tree's test runs (scripts/tsan.sh), beside PlainFork.c. Qt's
// thread pools run only Qt's own work (the raster engine's parallel fills, image conversion,
// host-name lookups) and hand it over under Qt's own uninstrumented locks, so ThreadSanitizer
// takes every hand-off for a race inside Qt, on memory that only Qt touches. Our code queues
// nothing to a QThreadPool (it keeps threads of its own, which the sanitizer sees whole), so a
// pooled thread's memory accesses are ignored from the moment Qt names it until it ends; its
// locking still counts. Built without the sanitizer: it also loads into the tools that run the
// tests, where the sanitizer's entry points are absent and nothing changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdarg.h>
#include <string.h>
#include <sys/prctl.h>

typedef int (*PrctlCall)(int, unsigned long, unsigned long, unsigned long, unsigned long);
typedef void (*SanitizerCall)(void);

static pthread_key_t g_ignoring;
static pthread_once_t g_keyMade = PTHREAD_ONCE_INIT;

static SanitizerCall sanitizer(const char* name)
{
    return (SanitizerCall)dlsym(RTLD_DEFAULT, name);
}

// Runs as the thread ends, before the sanitizer's own farewell, which refuses a thread that
// still ignores.
static void endIgnoring(void* marked)
{
    (void)marked;
    sanitizer("__tsan_ignore_thread_end")();
}

static void makeKey(void)
{
    pthread_key_create(&g_ignoring, endIgnoring);
}

static int isPooledThread(int option, unsigned long name)
{
    return option == PR_SET_NAME && name && strcmp((const char*)name, "Thread (pooled)") == 0;
}

int prctl(int option, ...)
{
    // The optional arguments are read whether given or not, as the C library's own prctl does.
    va_list rest;
    va_start(rest, option);
    const unsigned long second = va_arg(rest, unsigned long);
    const unsigned long third = va_arg(rest, unsigned long);
    const unsigned long fourth = va_arg(rest, unsigned long);
    const unsigned long fifth = va_arg(rest, unsigned long);
    va_end(rest);

    const SanitizerCall begin = sanitizer("__tsan_ignore_thread_begin");
    if (begin && isPooledThread(option, second)) {
        pthread_once(&g_keyMade, makeKey);
        if (!pthread_getspecific(g_ignoring)) {
            begin();
            pthread_setspecific(g_ignoring, &g_ignoring);
        }
    }
    static PrctlCall next;
    if (!next)
        next = (PrctlCall)dlsym(RTLD_NEXT, "prctl");
    return next(option, second, third, fourth, fifth);
}
