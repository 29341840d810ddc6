#include "Activity/ActivitySequencer.h"

#include "Activity/ActivityStore.h"

#include <iterator>

namespace pm {

namespace {

constexpr int kWindowReader = 0;
constexpr int kFilesReader = 1;

using Kind = ActivityChain::Event::Kind;

} // namespace

ActivitySequencer::ActivitySequencer(ActivityStore* store, qsizetype capacity)
    : m_store(store)
    , m_capacity(std::max<qsizetype>(capacity, 0))
    , m_chain(std::make_shared<ActivityChain>(store ? 2 : 1))
{
    if (!m_store)
        return;
    // The files' reader dates along the same order as the window's, so both give the same dates.
    // It lives in the store's write steps, which may outlast this sequencer.
    m_store->setSource([chain = m_chain, dating = ActivityDating()](ActivityStore::Arrivals& arrivals) mutable {
        const auto visit = [&](const ActivityChain::Event& event, bool) {
            switch (event.kind) {
            case Kind::entry:
                arrivals.entries.append(dating.dated(event.entry));
                break;
            case Kind::history:
                // Read from the files: it only moves the dates on.
                dating.acceptedHistory(event.history, event.now);
                break;
            case Kind::clear:
                arrivals.removeAll();
                dating.clear();
                break;
            }
        };
        chain->read(kFilesReader, visit, {});
    });
}

ActivitySequencer::~ActivitySequencer() = default;

bool ActivitySequencer::push(ActivityChain::Event event, ActivityChain::Position* position)
{
    const ActivityChain::Position pushed = m_chain->push(std::move(event));
    if (position)
        *position = pushed;
    if (m_store)
        m_store->scheduleWriting();
    return !m_isPublishingScheduled.exchange(true);
}

bool ActivitySequencer::record(ActivityEntry entry)
{
    return push({Kind::entry, std::move(entry), {}, {}});
}

bool ActivitySequencer::insertHistory(const QList<ActivityEntry>& history, const QDateTime& now)
{
    ActivityChain::Position position = nullptr;
    const bool needsPublishing = push({Kind::history, {}, history, now}, &position);
    m_historyPosition = position;
    return needsPublishing;
}

// Entries that could never be shown are only dated: no more than the capacity is read for the window.
void ActivitySequencer::read(QList<ActivityEntry>* entries, ActivityChain::Limits limits)
{
    limits.kept = m_capacity;
    const qsizetype before = entries ? entries->size() : 0;
    m_chain->read(kWindowReader, [&](const ActivityChain::Event& event, bool passing) {
        switch (event.kind) {
        case Kind::entry:
            if (passing || !entries)
                m_dating.passed(event.entry);
            else
                entries->append(m_dating.dated(event.entry));
            break;
        case Kind::history:
            m_history = m_dating.acceptedHistory(event.history, event.now);
            m_hasReadAHistory = true;
            break;
        case Kind::clear:
            if (entries)
                entries->resize(before);
            if (m_history)
                m_history->clear();
            m_dating.clear();
            break;
        }
    }, limits);
}

void ActivitySequencer::readUpToTheHistory()
{
    // Read by this reader, a pushed link may be gone: its position is used only before.
    if (m_hasReadAHistory)
        return;
    if (const ActivityChain::Position history = m_historyPosition.load()) {
        read(&m_waiting, {.last = history});
        if (m_waiting.size() > m_capacity)
            m_waiting.remove(0, m_waiting.size() - m_capacity);
    }
}

QList<ActivityEntry> ActivitySequencer::takeWaiting(ActivityChain::Position last)
{
    QList<ActivityEntry> taken = std::exchange(m_waiting, {});
    read(&taken, {.last = last});
    if (taken.size() > m_capacity)
        taken.remove(0, taken.size() - m_capacity);
    return taken;
}

bool ActivitySequencer::settleScheduling()
{
    // Unmarked before it is known: whatever joins the chain meanwhile is sure to schedule one.
    m_isPublishingScheduled = false;
    const bool needsPublishing = !m_waiting.isEmpty() || m_chain->hasUnread(kWindowReader);
    if (needsPublishing)
        m_isPublishingScheduled = true;
    return needsPublishing;
}

ActivitySequencer::Batch ActivitySequencer::recordAndTake(ActivityEntry entry)
{
    ActivityChain::Position position = nullptr;
    push({Kind::entry, std::move(entry), {}, {}}, &position);
    Batch taken{std::nullopt, takeWaiting(position)};
    taken.history = std::exchange(m_history, std::nullopt);
    // What joined after the entry may have found the publishing scheduled: the caller schedules it.
    taken.needsPublishing = settleScheduling();
    return taken;
}

ActivitySequencer::Batch ActivitySequencer::takeBatch()
{
    Batch taken{std::nullopt, takeWaiting(nullptr)};
    taken.history = std::exchange(m_history, std::nullopt);
    taken.needsPublishing = settleScheduling();
    return taken;
}

ActivitySequencer::Slice ActivitySequencer::takeSlice(qsizetype limit, QList<ActivityEntry>& entries)
{
    readUpToTheHistory();
    Slice slice{std::exchange(m_history, std::nullopt), false};
    qsizetype room = std::max<qsizetype>(limit - (slice.history ? slice.history->size() : 0), 0);
    const qsizetype fromWaiting = std::min(room, m_waiting.size());
    std::move(m_waiting.begin(), m_waiting.begin() + fromWaiting, std::back_inserter(entries));
    // Dropping the front moves no entry.
    m_waiting.remove(0, fromWaiting);
    room -= fromWaiting;
    if (room > 0 && m_waiting.isEmpty()) {
        read(&entries, {.most = room, .steps = kStepsPerSlice});
        // Another history may have been read meanwhile: it goes with this slice.
        if (m_history && !slice.history)
            slice.history = std::exchange(m_history, std::nullopt);
    }
    slice.needsPublishing = settleScheduling() || m_history;
    return slice;
}

bool ActivitySequencer::clear()
{
    ActivityChain::Position position = nullptr;
    push({Kind::clear, {}, {}, {}}, &position);
    // Everything before the clear goes now; what other threads record meanwhile waits.
    m_waiting.clear();
    read(nullptr, {.last = position});
    return settleScheduling() || m_history;
}

} // namespace pm
