/*
 * Lets a test play a countdown for dropped files without real time: the scheduler stores the work
 * instead of running it, the clock moves when told to, and the handlers record the files they are
 * given.
 */
#pragma once
// Dropped files with a manual clock and countdowns the test ends by hand.

#include "Foundation/Clock.h"
#include "Library/DroppedAudioFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace pm::test {

// Countdowns the test ends by hand.
struct FakeScheduler {
    // Shared between the list and the cancel function handed out, so cancelling shows up in the
    // list.
    struct Pending {
        double seconds = 0;
        std::function<void()> work;
        bool cancelled = false;
    };
    // Entries are never removed, so an index tells which countdown was meant, counted from the
    // first.
    std::vector<std::shared_ptr<Pending>> scheduled;

    DroppedAudioFiles::Scheduler function()
    {
        return [this](double seconds, std::function<void()> work) -> DroppedAudioFiles::Cancel {
            auto pending = std::make_shared<Pending>(Pending{seconds, std::move(work), false});
            scheduled.push_back(pending);
            return [pending] { pending->cancelled = true; };
        };
    }

    // Runs the newest countdown unless it was cancelled.
    void fire()
    {
        // Needs at least one countdown. The entry is not marked as done, so a test can fire it
        // twice.
        const auto pending = scheduled.back();
        if (!pending->cancelled)
            pending->work();
    }

    // A countdown that has fired still counts as pending here; just cancelling changes that.
    bool anyPending() const
    {
        return std::any_of(scheduled.begin(), scheduled.end(), [](const auto& p) { return !p->cancelled; });
    }
};

class DroppedAudioFilesTest : public testing::Test {
protected:
    double delay = 60;
    ManualClock clock;
    FakeScheduler scheduler;
    QList<QStringList> transcribed;
    QList<QStringList> cancelled;
    // The delay is read through a function, so a test can change it before dropping files.
    DroppedAudioFiles dropped{[this] { return delay; }, clock, scheduler.function(),
                              DroppedAudioFiles::Handlers{[this](const QStringList& files) { transcribed.append(files); },
                                                          [this](const QStringList& files) { cancelled.append(files); }}};
};

} // namespace pm::test
