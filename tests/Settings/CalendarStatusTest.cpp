#include "Settings/CalendarStatus.h"

#include "Support/SpinUntil.h"

#include "Support/QtPrinters.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <atomic>
#include <future>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Status = Permissions::Status;

TEST(CalendarStatus, ReadsOnAWorkerAndTellsEveryAnswerEvenTheSame)
{
    auto answer = std::make_shared<std::atomic<Status>>(Status::authorized);
    auto readerThreads = std::make_shared<std::atomic<int>>(0);
    const std::thread::id main = std::this_thread::get_id();
    CalendarStatus status([answer, readerThreads, main] {
        if (std::this_thread::get_id() != main)
            ++*readerThreads;
        return answer->load();
    });
    EXPECT_EQ(status.value(), Status::unknown) << "until the first answer";
    QSignalSpy told(&status, &CalendarStatus::valueChanged);
    ASSERT_TRUE(spinUntil([&] { return told.count() == 1; }));
    EXPECT_EQ(status.value(), Status::authorized);

    status.refresh();
    ASSERT_TRUE(spinUntil([&] { return told.count() == 2; }));
    EXPECT_EQ(status.value(), Status::authorized);
    EXPECT_EQ(*readerThreads, 2);
}

TEST(CalendarStatus, OnlyTheNewestReadAnswers)
{
    // The first read waits until the second has answered: its older answer must not land.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto reads = std::make_shared<std::atomic<int>>(0);
    auto staleDone = std::make_shared<std::atomic<bool>>(false);
    CalendarStatus status([reads, released, staleDone] {
        if (++*reads == 1) {
            released.wait();
            *staleDone = true;
            return Status::denied;
        }
        return Status::authorized;
    });
    // A failed check must not leave the first read blocked: going away joins it.
    bool releasedYet = false;
    const auto releaseOnExit = qScopeGuard([&] {
        if (!releasedYet)
            release->set_value();
    });
    QSignalSpy told(&status, &CalendarStatus::valueChanged);
    // The threads may start in any order: the second read is asked for once the first is waiting.
    ASSERT_TRUE(spinUntil([&] { return reads->load() == 1; }));
    status.refresh();
    ASSERT_TRUE(spinUntil([&] { return told.count() == 1; }));
    EXPECT_EQ(status.value(), Status::authorized);
    releasedYet = true;
    release->set_value();
    ASSERT_TRUE(spinUntil([&] { return staleDone->load(); }));
    // The stale answer is posted as its read returns; a further read starts a thread first, so
    // its answer lands after the stale one had its turn.
    status.refresh();
    ASSERT_TRUE(spinUntil([&] { return told.count() == 2; }));
    EXPECT_EQ(status.value(), Status::authorized);
    EXPECT_EQ(told.count(), 2);
}
