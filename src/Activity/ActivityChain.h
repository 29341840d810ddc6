#pragma once
// What was recorded into the activity log, in the one order every reader sees: entries, the
// history and clears, each joined to the chain by one atomic step that never waits for another
// thread. Owns the links; each of its readers reads at its own pace and lets go of what it read.
// push() from any thread; each reader's read() from one thread at a time.

#include "Core/ActivityEntry.h"

#include <QDateTime>
#include <QList>
#include <atomic>
#include <functional>
#include <limits>
#include <vector>

namespace pm {

class ActivityChain {
    struct Link;

public:
    struct Event {
        enum class Kind { entry, history, clear };
        Kind kind = Kind::entry;
        ActivityEntry entry;           // an entry as recorded, not yet dated
        QList<ActivityEntry> history;  // the history as read from the files
        QDateTime now;                 // when the history was read
    };

    // `readers`: how many readers read every event, numbered from 0.
    explicit ActivityChain(int readers);
    ~ActivityChain();
    ActivityChain(const ActivityChain&) = delete;
    ActivityChain& operator=(const ActivityChain&) = delete;

    // Where a push joined the chain; valid until every reader has read past it.
    using Position = const Link*;
    // Each event read; `passing` for an entry too old to be kept, handed over only for its date.
    using Visit = std::function<void(const Event& event, bool passing)>;

    struct Limits {
        qsizetype most = std::numeric_limits<qsizetype>::max();  // events handed over
        qsizetype kept = std::numeric_limits<qsizetype>::max();  // events left unread: older ones are passed
        Position last = nullptr;  // a push not read yet: the read ends with it
        // Links walked, and as many passed, in one read; what is left waits for the next read.
        // Not with `last`, which is always reached.
        qsizetype steps = std::numeric_limits<qsizetype>::max();
    };

    Position push(Event event);
    // Hands the reader, oldest first, what was pushed since its last read, within the limits;
    // returns how many were handed over, passed events not counted.
    qsizetype read(int reader, const Visit& visit, const Limits& limits);
    // Whether something pushed wasn't read yet; the reader's thread.
    bool hasUnread(int reader) const;

private:
    struct Link {
        Event event;
        std::atomic<int> holders;  // readers that haven't let go of it
        Link* older = nullptr;
    };

    // A reader holds every link it hasn't read and the newest link it has walked to, which is
    // where its next walk stops: its address can't be taken by a new link meanwhile.
    struct Reader {
        Link* newestWalked = nullptr;
        bool hasReadNewestWalked = true;
        std::vector<Link*> unread;  // walked, oldest first, from `firstUnread` on
        std::size_t firstUnread = 0;
        // A walk that ran out of steps: from the newest link it started at, newest first, down
        // to the one whose older link is walked next.
        std::vector<Link*> walk;

        qsizetype unreadCount() const { return qsizetype(unread.size() - firstUnread); }
        Link* oldestHeld() const { return unreadCount() > 0 ? unread[firstUnread] : newestWalked; }
    };

    // True when the walk reached the links walked before.
    bool walk(Reader& reader, qsizetype steps);
    void handOver(Reader& reader, const Visit& visit, bool passing);
    static void letGo(Link* link);

    std::atomic<Link*> m_newest;
    std::vector<Reader> m_readers;
};

} // namespace pm
