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
        chain->read(kFilesReader, [&](const ActivityChain::Event& event) {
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
        });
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

ActivitySequencer::Batch ActivitySequencer::recordAndTake(ActivityEntry entry)
{
    ActivityChain::Position position = nullptr;
    push({Kind::entry, std::move(entry), {}, {}}, &position);
    m_isPublishingScheduled = false;
    readArrivals(position);
    Batch taken = std::exchange(m_batch, Batch{});
    // What joined after the entry may have found the publishing scheduled: the caller schedules it.
    taken.needsPublishing = m_chain->hasUnread(kWindowReader);
    if (taken.needsPublishing)
        m_isPublishingScheduled = true;
    return taken;
}

bool ActivitySequencer::insertHistory(const QList<ActivityEntry>& history, const QDateTime& now)
{
    return push({Kind::history, {}, history, now});
}

void ActivitySequencer::readArrivals(ActivityChain::Position last)
{
    m_chain->read(kWindowReader, [this](const ActivityChain::Event& event) {
        switch (event.kind) {
        case Kind::entry:
            m_batch.entries.append(m_dating.dated(event.entry));
            // While the main thread is busy the batch must not grow without bound.
            if (m_batch.entries.size() > m_capacity)
                m_batch.entries.removeFirst();
            break;
        case Kind::history:
            m_batch.history = m_dating.acceptedHistory(event.history, event.now);
            break;
        case Kind::clear:
            m_batch.entries.clear();
            if (m_batch.history)
                m_batch.history->clear();
            m_dating.clear();
            break;
        }
    }, last);
}

ActivitySequencer::Batch ActivitySequencer::takeBatch()
{
    // Unmarked first: whatever joins the chain after the read is sure to schedule a publishing.
    m_isPublishingScheduled = false;
    readArrivals();
    return std::exchange(m_batch, Batch{});
}

ActivitySequencer::Slice ActivitySequencer::takeSlice(qsizetype limit, QList<ActivityEntry>& entries)
{
    m_isPublishingScheduled = false;
    readArrivals();
    Slice slice{std::exchange(m_batch.history, std::nullopt), false};
    const qsizetype room = std::max<qsizetype>(limit - (slice.history ? slice.history->size() : 0), 0);
    const qsizetype taken = std::min(room, m_batch.entries.size());
    std::move(m_batch.entries.begin(), m_batch.entries.begin() + taken, std::back_inserter(entries));
    // Dropping the front moves no entry; the batch keeps its memory for the next arrivals.
    m_batch.entries.remove(0, taken);
    slice.needsPublishing = !m_batch.entries.isEmpty();
    // While entries are left the next slice is already on its way.
    if (slice.needsPublishing)
        m_isPublishingScheduled = true;
    return slice;
}

bool ActivitySequencer::clear()
{
    ActivityChain::Position position = nullptr;
    push({Kind::clear, {}, {}, {}}, &position);
    // Everything before the clear goes now; what other threads record meanwhile waits.
    m_isPublishingScheduled = false;
    readArrivals(position);
    const bool needsPublishing = m_batch.history || m_chain->hasUnread(kWindowReader);
    if (needsPublishing)
        m_isPublishingScheduled = true;
    return needsPublishing;
}

} // namespace pm
