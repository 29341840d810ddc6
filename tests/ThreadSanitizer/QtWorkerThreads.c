// Preloaded into the race-checking tree's test runs (scripts/tsan.sh), beside PlainFork.c. Qt's
// own worker threads run only Qt's work and take it over under Qt's uninstrumented locks, so
// ThreadSanitizer takes every hand-off for a race inside Qt, on memory that only Qt touches: the
// thread pools (the raster engine's parallel fills, image conversion, host-name lookups), the
// file dialogs' gatherer of file details and Qt D-Bus's connection thread, which hands each
// message to the thread of the object it is for. Our code queues nothing to a QThreadPool, gives
// the file dialogs no icon provider and keeps no object in the D-Bus thread, so these threads'
// memory accesses are ignored from the moment Qt names them until they end; their locking still
// counts. Built without the sanitizer: it also loads into the tools that run the tests, where the
// sanitizer's entry points are absent and nothing changes.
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

// The names Qt gives those threads (the kernel keeps 15 characters of a name).
static int isQtWorker(int option, unsigned long name)
{
    static const char* const workers[] = {"Thread (pooled)", "QFileInfoGather", "QDBusConnection"};
    if (option != PR_SET_NAME || !name)
        return 0;
    for (size_t i = 0; i < sizeof workers / sizeof *workers; ++i) {
        if (strncmp((const char*)name, workers[i], strlen(workers[i])) == 0)
            return 1;
    }
    return 0;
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
    if (begin && isQtWorker(option, second)) {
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
