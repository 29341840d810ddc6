#include "Activity/ActivityChain.h"
#include "ActivityTestSupport.h"

#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace pm;
using pm::activitytest::kStart;
using pm::activitytest::makeEntry;
using Kind = ActivityChain::Event::Kind;

namespace {

ActivityChain::Event entryEvent(const QString& message)
{
    return {Kind::entry, makeEntry(message, kStart), {}, {}};
}

QStringList readMessages(ActivityChain& chain, int reader)
{
    QStringList messages;
    chain.read(reader, [&](const ActivityChain::Event& event) { messages.append(event.entry.message); });
    return messages;
}

} // namespace

TEST(ActivityChain, EachReaderGetsEveryEventOnceOldestFirstAtItsOwnPace)
{
    ActivityChain chain(2);
    chain.push(entryEvent("A"));
    chain.push(entryEvent("B"));
    EXPECT_EQ(readMessages(chain, 0), (QStringList{"A", "B"}));
    chain.push({Kind::clear, {}, {}, {}});
    chain.push(entryEvent("C"));
    EXPECT_EQ(readMessages(chain, 0), (QStringList{QString(), "C"}));
    EXPECT_TRUE(readMessages(chain, 0).isEmpty()) << "nothing arrived since";
    EXPECT_EQ(readMessages(chain, 1), (QStringList{"A", "B", QString(), "C"})) << "what the first reader let go of";
    chain.push(entryEvent("D"));
    EXPECT_EQ(readMessages(chain, 1), QStringList{"D"});
    // The chain goes with links read by one reader only, by none, and by both: the leak checker
    // and the address checker see each freed once.
}

TEST(ActivityChain, ReadersOnTwoThreadsSeeTheSameOrderWhileFourThreadsPush)
{
    constexpr int kPushers = 4;
    constexpr int kEach = 5000;
    ActivityChain chain(2);
    std::atomic<int> pushersLeft = kPushers;
    std::vector<std::thread> pushers;
    for (int t = 0; t < kPushers; ++t) {
        pushers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                chain.push(entryEvent(QStringLiteral("%1 %2").arg(t).arg(i)));
            --pushersLeft;
        });
    }
    // Reads until the pushers are done and a read after that found nothing.
    const auto readAll = [&chain, &pushersLeft](int reader) {
        QStringList messages;
        for (;;) {
            const bool pushersWereDone = pushersLeft == 0;
            const qsizetype read = chain.read(reader, [&](const ActivityChain::Event& event) {
                messages.append(event.entry.message);
            });
            if (read == 0 && pushersWereDone)
                return messages;
        }
    };
    QStringList second;
    std::thread secondReader([&] { second = readAll(1); });
    const QStringList first = readAll(0);
    secondReader.join();
    for (std::thread& pusher : pushers)
        pusher.join();

    ASSERT_EQ(first.size(), kPushers * kEach);
    EXPECT_EQ(first, second);
    std::vector<int> next(kPushers, 0);
    for (const QString& message : first) {
        const QStringList parts = message.split(QLatin1Char(' '));
        const int pusher = parts[0].toInt();
        ASSERT_EQ(parts[1].toInt(), next[std::size_t(pusher)]++) << "each pusher's events keep their order";
    }
}
