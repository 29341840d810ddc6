#include "Foundation/BackgroundRelease.h"

#include "Foundation/HandOff.h"
#include "Foundation/SerialQueue.h"

#include <QCoreApplication>
#include <deque>
#include <mutex>

namespace pm::BackgroundRelease {

namespace {

// The holders waiting for the release thread, and those kept at the exit.
struct Releases {
    std::mutex mutex;
    std::deque<std::function<void()>> waiting;
    // Reachable to the end, so that leak checkers see them held, not lost.
    std::deque<std::function<void()>> kept;
    bool keeping = false;
    bool stopped = false;
    SerialQueue queue{QStringLiteral("Parleyminder.BackgroundRelease")};

    // On the release thread: runs and frees the oldest holder waiting, if any is left.
    void releaseOne()
    {
        std::function<void()> holder;
        {
            std::lock_guard lock(mutex);
            if (waiting.empty())
                return;
            holder = std::move(waiting.front());
            waiting.pop_front();
        }
        holder();
        letGoUnseen(holder);
    }
};

Releases& releases()
{
    // Never destroyed: at the exit the release thread may still be freeing a value, which the
    // exit doesn't wait for.
    static Releases* const shared = [] {
        auto* made = new Releases;
        // The thread ends before Qt's own data for it goes, unless the process is ending anyway.
        qAddPostRoutine([] {
            Releases& all = releases();
            {
                std::lock_guard lock(all.mutex);
                if (all.keeping)
                    return;
                all.stopped = true;
            }
            all.queue.stop();
        });
        return made;
    }();
    return *shared;
}

} // namespace

void post(std::function<void()> holder)
{
    Releases& all = releases();
    {
        std::lock_guard lock(all.mutex);
        if (all.keeping) {
            all.kept.push_back(std::move(holder));
            return;
        }
        if (!all.stopped) {
            all.waiting.push_back(std::move(holder));
            all.queue.async([&all] { all.releaseOne(); });
            return;
        }
    }
    // The release thread has ended: the value goes here.
    holder();
}

void keepUntilExit()
{
    Releases& all = releases();
    std::lock_guard lock(all.mutex);
    all.keeping = true;
    std::move(all.waiting.begin(), all.waiting.end(), std::back_inserter(all.kept));
    all.waiting.clear();
}

} // namespace pm::BackgroundRelease
