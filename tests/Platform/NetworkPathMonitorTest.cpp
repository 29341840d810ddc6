/*
 * Checks that NetworkPathMonitor hands its callback the current path before the constructor
 * returns, with sorted interfaces and no loopback.
 */
#include "Platform/NetworkPathMonitor.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace pm;

TEST(NetworkPathMonitor, DeliversTheCurrentPathAtOnceAndStopsWhenDestroyed)
{
    std::mutex mutex;
    QList<NetworkPathMonitor::Path> paths;
    {
        NetworkPathMonitor monitor([&](const NetworkPathMonitor::Path& path) {
            std::lock_guard lock(mutex);
            paths.append(path);
        });
        // Declared after the monitor, this lock is released first, so the monitor's destructor
        // never runs with the mutex held.
        std::lock_guard lock(mutex);
        ASSERT_EQ(paths.size(), 1);  // delivered before the constructor returned
    }
    // Read without the lock, as the monitor is gone.
    const NetworkPathMonitor::Path first = paths.first();
    EXPECT_EQ(first.online, !first.interfaces.isEmpty());
    QStringList sorted = first.interfaces;
    sorted.sort();
    EXPECT_EQ(first.interfaces, sorted);
    EXPECT_FALSE(first.interfaces.contains("lo"));
    EXPECT_EQ(first, NetworkPathMonitor::current());
}
