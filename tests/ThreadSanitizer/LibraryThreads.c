// Preloaded into the race-checking tree's test runs (scripts/tsan.sh), beside PlainFork.c. Some
// libraries run worker threads of their own that only ever run the library's code and take their
// work over under the library's own uninstrumented locks, so ThreadSanitizer takes every hand-off
// for a race, on memory that only the library touches: Qt's thread pools (the raster engine's
// parallel fills, image conversion, host-name lookups), the file dialogs' gatherer of file
// details and Qt D-Bus's connection thread; the main loop of PulseAudio behind Qt Multimedia's
// sound output; GLib's D-Bus worker and Evolution Data Server's client thread behind libsecret
// and the calendars. Our code queues nothing to a QThreadPool, gives the file dialogs no icon
// provider, keeps no object in the D-Bus thread and hands none of these libraries a callback,
// so these threads' memory accesses are ignored from the moment they are named until they end;
// their locking still counts. Built without the sanitizer: it also loads into the tools that run
// the tests, where the sanitizer's entry points are absent and nothing changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdarg.h>
#include <string.h>
#include <sys/prctl.h>

typedef int (*PrctlCall)(int, unsigned long, unsigned long, unsigned long, unsigned long);
typedef void (*SanitizerCall)(void);
typedef int (*SetNameCall)(pthread_t, const char*);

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

// The names those threads are given (the kernel keeps 15 characters of a name).
static int isLibraryWorker(const char* name)
{
    static const char* const workers[] = {"Thread (pooled)", "QFileInfoGather", "QDBusConnection",
                                          "threaded-ml",     "gdbus",           "cal-client-dbus"};
    for (size_t i = 0; name && i < sizeof workers / sizeof *workers; ++i) {
        if (strncmp(name, workers[i], strlen(workers[i])) == 0)
            return 1;
    }
    return 0;
}

// Called on the thread being named.
static void ignoreIfLibraryWorker(const char* name)
{
    const SanitizerCall begin = sanitizer("__tsan_ignore_thread_begin");
    if (!begin || !isLibraryWorker(name))
        return;
    pthread_once(&g_keyMade, makeKey);
    if (!pthread_getspecific(g_ignoring)) {
        begin();
        pthread_setspecific(g_ignoring, &g_ignoring);
    }
}

// Qt and PulseAudio name their threads with prctl().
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

    if (option == PR_SET_NAME)
        ignoreIfLibraryWorker((const char*)second);
    static PrctlCall next;
    if (!next)
        next = (PrctlCall)dlsym(RTLD_NEXT, "prctl");
    return next(option, second, third, fourth, fifth);
}

// GLib names its threads with pthread_setname_np(), each thread itself.
int pthread_setname_np(pthread_t thread, const char* name)
{
    if (pthread_equal(thread, pthread_self()))
        ignoreIfLibraryWorker(name);
    static SetNameCall next;
    if (!next)
        next = (SetNameCall)dlsym(RTLD_NEXT, "pthread_setname_np");
    return next(thread, name);
}
