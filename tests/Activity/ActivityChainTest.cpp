/*
 * Checks a linked queue of events that several threads may push to while each numbered reader
 * walks it at its own pace. Readers share the events but not their place: what one has read stays
 * until the other has read it too. A read can be cut short by Limits, and entries older than the
 * newest `kept` are handed over as passing instead of being dropped without notice. A helper turns
 * a read into a list of messages, so that order, gaps and repeats show up in plain comparisons.
 */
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

// What a read handed over; passed entries in brackets.
QStringList readMessages(ActivityChain& chain, int reader, const ActivityChain::Limits& limits = {})
{
    QStringList messages;
    chain.read(reader, [&](const ActivityChain::Event& event, bool passing) {
        // A clear or a history carries an empty entry, so it shows up as an empty string in the
        // list.
        messages.append(passing ? QStringLiteral("[%1]").arg(event.entry.message) : event.entry.message);
    }, limits);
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

TEST(ActivityChain, AReadStopsAtItsLimitsAndTheNextGoesOnWhereItStopped)
{
    ActivityChain chain(1);
    std::vector<ActivityChain::Position> pushed;
    for (int i = 0; i < 8; ++i)
        pushed.push_back(chain.push(entryEvent(QString::number(i))));
    EXPECT_EQ(readMessages(chain, 0, {.most = 2}), (QStringList{"0", "1"}));
    // `last` includes the position it names: pushed[3] belongs to event 3, so the read ends with 3
    // and leaves 4 to 7 unread.
    EXPECT_EQ(readMessages(chain, 0, {.last = pushed[3]}), (QStringList{"2", "3"}));
    EXPECT_TRUE(chain.hasUnread(0));
    chain.push({Kind::history, {}, {makeEntry("Old", kStart)}, {}});
    pushed.push_back(chain.push(entryEvent("8")));
    // Only entries are passed: a history older than what is kept is still handed over.
    EXPECT_EQ(readMessages(chain, 0, {.most = 1, .kept = 2}), (QStringList{"[4]", "[5]", "[6]", "[7]", QString()}));
    // The four passed entries didn't use up `most` = 1 in the read before; the history did, so 8
    // was left for this one.
    EXPECT_EQ(readMessages(chain, 0), QStringList{"8"});
    EXPECT_FALSE(chain.hasUnread(0));
    pushed.push_back(chain.push(entryEvent("9")));
    chain.push(entryEvent("10"));
    EXPECT_EQ(readMessages(chain, 0, {.kept = 1, .last = pushed.back()}), QStringList{"9"})
        << "what is kept counts up to the last one asked for";
    EXPECT_EQ(readMessages(chain, 0), QStringList{"10"});
}

TEST(ActivityChain, ReadsShortOfStepsGoOnWhereTheyStoppedAndLoseNothing)
{
    constexpr int kCount = 100;
    constexpr int kKept = 10;
    ActivityChain chain(1);
    QStringList expected;
    for (int i = 0; i < kCount; ++i) {
        chain.push(entryEvent(QString::number(i)));
        expected.append(i < kCount - kKept ? QStringLiteral("[%1]").arg(i) : QString::number(i));
    }
    const ActivityChain::Limits shortOfSteps{.kept = kKept, .steps = 30};
    // Walked 30 links at most a read: the fourth read ends the walk and passes 30; then 30 a read.
    QStringList read;
    for (int reads = 0; reads < 3; ++reads)
        EXPECT_EQ(readMessages(chain, 0, shortOfSteps), QStringList()) << reads;
    for (int reads = 0; chain.hasUnread(0); ++reads) {
        // 100 entries at 30 steps a read: the 90 passed ones take all three reads allowed here, so
        // the 10 kept must come along with the last 30.
        ASSERT_LT(reads, 3) << "every read goes on";
        read += readMessages(chain, 0, shortOfSteps);
    }
    EXPECT_EQ(read, expected);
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
            // Counted down only after the thread's last push, so a reader that sees 0 knows that
            // nothing more will be pushed.
            --pushersLeft;
        });
    }
    // Reads until the pushers are done and a read after that found nothing.
    const auto readAll = [&chain, &pushersLeft](int reader) {
        QStringList messages;
        for (;;) {
            // Must be loaded before the read. Loaded after it, the count could reach 0 just behind
            // an empty read, and events pushed in between would never be collected.
            const bool pushersWereDone = pushersLeft == 0;
            // Small reads, so that reading and pushing overlap often.
            const qsizetype read = chain.read(reader, [&](const ActivityChain::Event& event, bool) {
                messages.append(event.entry.message);
            }, {.most = 7});
            if (read == 0 && pushersWereDone)
                return messages;
        }
    };
    QStringList second;
    // Each reader number is used by one thread; `second` is written on this one and compared only
    // after the join.
    std::thread secondReader([&] { second = readAll(1); });
    const QStringList first = readAll(0);
    secondReader.join();
    for (std::thread& pusher : pushers)
        pusher.join();

    ASSERT_EQ(first.size(), kPushers * kEach);
    EXPECT_EQ(first, second);
    // Messages are the pusher's number and its own count, such as 2 17. Pushers may interleave in
    // any way, but the counts of one pusher must run 0, 1, 2 and on without a gap.
    std::vector<int> next(kPushers, 0);
    for (const QString& message : first) {
        const QStringList parts = message.split(QLatin1Char(' '));
        const int pusher = parts[0].toInt();
        ASSERT_EQ(parts[1].toInt(), next[std::size_t(pusher)]++) << "each pusher's events keep their order";
    }
}
