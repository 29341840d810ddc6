#include "Platform/SystemLog.h"

#include "Library/EventLoopWaiting.h"
#include "Support/HeldStep.h"

#include <QList>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace pm;
using test::waitUntil;

namespace {

SystemLog::Message message(const QString& category, const QString& text,
                           SystemLog::Priority priority = SystemLog::Priority::standard)
{
    return {QStringLiteral("com.example"), category, priority, text};
}

// What a sink was given, with the thread it was given on.
struct Seen {
    QString text;
    std::thread::id thread;
};

// Let go of by the process's end, in the death test's process.
std::atomic<bool> g_ending{false};

} // namespace

TEST(SystemLog, TheSinkCanBeReplacedAndRestored)
{
    QList<SystemLog::Message> first;
    QList<SystemLog::Message> second;
    const SystemLog::Sink original = SystemLog::setSink([&](const SystemLog::Message& given) { first.append(given); });
    SystemLog::write(message(QStringLiteral("detection"), QStringLiteral("Text"), SystemLog::Priority::error));
    SystemLog::setSink([&](const SystemLog::Message& given) { second.append(given); });
    SystemLog::write(message(QStringLiteral("app"), QStringLiteral("Later")));
    const SystemLog::Sink replaced = SystemLog::setSink(original);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].subsystem, QStringLiteral("com.example"));
    EXPECT_EQ(first[0].category, QStringLiteral("detection"));
    EXPECT_EQ(first[0].priority, SystemLog::Priority::error);
    EXPECT_EQ(first[0].text, QStringLiteral("Text"));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].text, QStringLiteral("Later"));
    EXPECT_TRUE(bool(replaced)) << "setSink hands back the sink it replaced";
}

// A writer hands its message over and goes on while the sink is still busy with an earlier
// one; each writer's messages arrive in the order it wrote them, none on a writer's thread.
TEST(SystemLog, WritersNeverWaitForTheSinkAndEachOnesMessagesArriveInOrder)
{
    // The sink holds its first message until let go.
    test::HeldStep step;
    std::mutex mutex;
    QList<Seen> seen;
    const SystemLog::Sink original = SystemLog::setSink([&](const SystemLog::Message& given) {
        {
            std::lock_guard lock(mutex);
            seen.append({given.text, std::this_thread::get_id()});
        }
        step.hold();
    });
    // From a thread of its own, so that a delivery on the writer's thread holds only that one.
    std::thread first([] { SystemLog::write(message(QStringLiteral("app"), QStringLiteral("first"))); });
    const bool deliveredFirst = waitUntil([&] { return step.started(); });

    constexpr int kWriters = 3;
    constexpr int kEach = 40;
    std::atomic<int> done = 0;
    std::vector<std::thread> writers;
    std::vector<std::thread::id> writerThreads;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([writer, &done] {
            for (int index = 0; index < kEach; ++index)
                SystemLog::write(message(QStringLiteral("app"), QStringLiteral("%1 %2").arg(writer).arg(index)));
            ++done;
        });
        writerThreads.push_back(writers.back().get_id());
    }
    const bool wroteWhileHeld = waitUntil([&] { return done == kWriters; });
    step.letGo();
    first.join();
    for (std::thread& writer : writers)
        writer.join();
    SystemLog::setSink(original);
    ASSERT_TRUE(deliveredFirst);
    EXPECT_TRUE(wroteWhileHeld) << "a writer waited for the sink";

    ASSERT_EQ(seen.size(), 1 + kWriters * kEach);
    int next[kWriters] = {};
    for (const Seen& one : seen.sliced(1)) {
        EXPECT_THAT(writerThreads, testing::Not(testing::Contains(one.thread))) << qPrintable(one.text);
        EXPECT_NE(one.thread, std::this_thread::get_id());
        const QStringList parts = one.text.split(u' ');
        ASSERT_EQ(parts.size(), 2);
        const int writer = parts[0].toInt();
        EXPECT_EQ(parts[1].toInt(), next[writer]++) << "writer " << writer << "'s messages out of order";
    }
}

// In a process of its own: what was written just before the process ends reaches the sink
// before the process is past the log, even while the sink is still busy when the end begins.
TEST(SystemLogDeathTest, WhatIsWrittenBeforeTheProcessEndsIsDelivered)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Run at the end after the log has gone (registered before it was made).
            std::atexit([] { std::fprintf(stderr, "past the log\n"); });
            SystemLog::setSink([](const SystemLog::Message& given) {
                g_ending.wait(false);
                std::fprintf(stderr, "%s\n", qPrintable(given.text));
            });
            // Run at the end before the log goes.
            std::atexit([] {
                g_ending = true;
                g_ending.notify_all();
            });
            for (int index = 0; index < 2000; ++index)
                SystemLog::write(message(QStringLiteral("app"), QStringLiteral("line %1 of the last words").arg(index)));
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::HasSubstr("line 1999 of the last words\npast the log"));
}
