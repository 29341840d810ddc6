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

    Position push(Event event);
    // Hands the reader, oldest first, what was pushed since its last read, up to and including
    // `last` when given, which this reader hasn't read yet; returns how many.
    qsizetype read(int reader, const std::function<void(const Event&)>& visit, Position last = nullptr);
    // Whether something was pushed since the reader's last read; the reader's thread.
    bool hasUnread(int reader) const;

private:
    struct Link {
        Event event;
        std::atomic<int> holders;  // readers that haven't let go of it
        Link* older = nullptr;
    };

    // A reader keeps the newest link it read: where its next read stops.
    struct Reader {
        Link* last = nullptr;
        std::vector<Link*> newestFirst;  // kept between reads for its memory
    };

    static void letGo(Link* link);

    std::atomic<Link*> m_newest;
    std::vector<Reader> m_readers;
};

} // namespace pm
