#include "Core/RecordingBaseName.h"
#include "Core/Log.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;

namespace {

void spinUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

TEST(RecordingBaseName, WritesTheLocalDateThenTheLabelUnchanged)
{
    // The tests run with TZ=Europe/Berlin.
    const struct {
        const char* utc;
        const char* label;
        const char* expected;
    } cases[] = {
        {"2026-09-26T12:03:12Z", "Weekly sync", "2026-09-26 14.03 Weekly sync"},
        {"2026-01-31T23:59:59Z", "  a/b: c  ", "2026-02-01 00.59   a/b: c  "},
        {"2026-12-31T22:30:00Z", "", "2026-12-31 23.30 "},
        {"2026-12-31T23:30:00Z", "New year", "2027-01-01 00.30 New year"},
        {"2026-07-04T08:05:00Z", "Caf\u00e9 \u201Cq\u201D", "2026-07-04 10.05 Caf\u00e9 \u201Cq\u201D"},
    };
    for (const auto& each : cases) {
        const QDateTime date = QDateTime::fromString(QString::fromLatin1(each.utc), Qt::ISODate);
        EXPECT_EQ(RecordingBaseName::make(date, QString::fromUtf8(each.label)), QString::fromUtf8(each.expected)) << each.utc;
    }
}

TEST(RecordingBaseName, IgnoresTheUsersLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime date = QDateTime::fromString(QStringLiteral("2026-09-26T12:03:00Z"), Qt::ISODate);
    EXPECT_EQ(RecordingBaseName::make(date, QStringLiteral("Call")), QStringLiteral("2026-09-26 14.03 Call"));
    QLocale::setDefault(previous);
}

TEST(Log, EachLoggerWritesToItsSubsystemAndCategory)
{
    const struct {
        const Logger& logger;
        const char* category;
    } cases[] = {{Log::app(), "app"}, {Log::audio(), "audio"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        QList<SystemLog::Message> seen;
        const SystemLog::Sink previous = SystemLog::setSink([&](const SystemLog::Message& message) { seen.append(message); });
        c.logger.error(QStringLiteral("Activity log file: failed"));
        c.logger.info(QStringLiteral("Started"));
        SystemLog::setSink(previous);
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0].subsystem, QStringLiteral("com.northwick.murmurcastle"));
        EXPECT_EQ(seen[0].category, QLatin1String(c.category));
        EXPECT_EQ(seen[0].priority, SystemLog::Priority::error);
        EXPECT_EQ(seen[0].text, QStringLiteral("Activity log file: failed"));
        EXPECT_EQ(seen[1].priority, SystemLog::Priority::standard);
    }
    EXPECT_EQ(&Log::app(), &Log::app());
    EXPECT_EQ(&Log::audio(), &Log::audio());
}

TEST(NotificationCenter, CountsPostsAndDeliversOnTheMainThreadToMatchingObservers)
{
    EXPECT_STREQ(Notifications::recordingsDidChange, "ParleyminderRecordingsDidChange");
    NotificationCenter center;
    QObject context;
    int changes = 0;
    int others = 0;
    center.addObserver(QLatin1String(Notifications::recordingsDidChange), &context, [&] { ++changes; });
    center.addObserver(QStringLiteral("Other"), &context, [&] { ++others; });
    center.post(QLatin1String(Notifications::recordingsDidChange));
    EXPECT_EQ(changes, 1) << "posted on the main thread: delivered at once";
    EXPECT_EQ(others, 0);

    bool deliveredOnMain = false;
    center.addObserver(QStringLiteral("Background"), &context, [&] { deliveredOnMain = QThread::currentThread() == qApp->thread(); });
    std::thread([&] { center.post(QStringLiteral("Background")); }).join();
    EXPECT_EQ(center.postCount(QStringLiteral("Background")), 1);
    EXPECT_FALSE(deliveredOnMain);
    spinUntil([&] { return deliveredOnMain; });
    EXPECT_TRUE(deliveredOnMain);

    center.post(QLatin1String(Notifications::recordingsDidChange));
    EXPECT_EQ(center.postCount(QLatin1String(Notifications::recordingsDidChange)), 2);
    EXPECT_EQ(center.postCount(QStringLiteral("Never")), 0);
    EXPECT_EQ(NotificationCenter::defaultCenter().postCount(QLatin1String(Notifications::recordingsDidChange)), 0)
        << "an injected centre is separate from the default one";
}

TEST(NotificationCenter, StopsDeliveringToRemovedObserversAndDeadContexts)
{
    NotificationCenter center;
    int removedCalls = 0;
    int deadCalls = 0;
    QObject context;
    const int token = center.addObserver(QStringLiteral("N"), &context, [&] { ++removedCalls; });
    {
        QObject shortLived;
        center.addObserver(QStringLiteral("N"), &shortLived, [&] { ++deadCalls; });
    }
    center.removeObserver(token);
    center.post(QStringLiteral("N"));
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(deadCalls, 0);
    EXPECT_EQ(center.postCount(QStringLiteral("N")), 1) << "counted even with no observer";
}

TEST(NotificationCenter, ACentreGoneBeforeAQueuedDeliveryIsLeftAlone)
{
    int calls = 0;
    QObject context;
    {
        NotificationCenter center;
        center.addObserver(QStringLiteral("N"), &context, [&] { ++calls; });
        std::thread([&] { center.post(QStringLiteral("N")); }).join();
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
