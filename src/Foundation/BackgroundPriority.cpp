#include "Foundation/BackgroundPriority.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace pm::BackgroundPriority {

void lowerCurrentThread()
{
    // On Linux a nice value belongs to the thread named by its id, not to the whole process.
    static_cast<void>(setpriority(PRIO_PROCESS, id_t(gettid()), kNice));
}

int currentNice()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(gettid()));
}

} // namespace pm::BackgroundPriority
