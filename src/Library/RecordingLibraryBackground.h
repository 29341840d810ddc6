#pragma once
// The live library's background work: a pool for listings, one of lower priority for
// durations and tags, and the hop back to the main thread that drops results for a
// library already gone. Pools live for the whole process; started from the main thread.

#include "Foundation/MainQueue.h"
#include "Library/RecordingLibrary.h"

#include <QPointer>
#include <QThreadPool>

namespace pm::LibraryBackground {

// Listing passes: what the user is waiting to see.
inline QThreadPool& userInitiatedPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;   // never destroyed: exit must not wait for a slow disk
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

// Durations: background reading that must not compete with the listing.
inline QThreadPool& utilityPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        made->setThreadPriority(QThread::LowPriority);
        return made;
    }();
    return *pool;
}

// Runs work on the pool and hands its result to `then` on the main thread, unless the
// library is gone by then.
template <typename Result>
void runInBackground(QThreadPool& pool, QPointer<RecordingLibrary> library, std::function<Result()> work,
                     std::function<void(Result)> then)
{
    pool.start([library, work = std::move(work), then = std::move(then)] {
        Result result = work();
        MainQueue::post([library, result = std::move(result), then] {
            if (library)
                then(result);
        });
    });
}

} // namespace pm::LibraryBackground
