#include "Activity/ActivityChain.h"

#include <algorithm>
#include <utility>

namespace pm {

ActivityChain::ActivityChain(int readers)
    : m_readers(std::size_t(std::max(readers, 1)))
{
    // Every reader starts after a link that carries nothing.
    Link* start = new Link{{}, int(m_readers.size())};
    m_newest = start;
    for (Reader& reader : m_readers)
        reader.newestWalked = start;
}

ActivityChain::~ActivityChain()
{
    // What some reader still holds: everything from the newest link down to the oldest link a
    // reader holds. Older links were let go of by every reader, and are gone.
    std::size_t passed = 0;
    for (Link* link = m_newest.load(); passed < m_readers.size();) {
        passed += std::size_t(std::count_if(m_readers.begin(), m_readers.end(), [link](const Reader& reader) {
            return reader.oldestHeld() == link;
        }));
        delete std::exchange(link, link->older);
    }
}

ActivityChain::Position ActivityChain::push(Event event)
{
    // Pushing reads no link: a link is let go of only by its readers, so no pusher can meet a
    // link that has gone.
    Link* link = new Link{std::move(event), int(m_readers.size())};
    link->older = m_newest.load();
    while (!m_newest.compare_exchange_weak(link->older, link)) {
    }
    return link;
}

// Each link is walked once: what a read leaves unread waits in the reader's list, and a walk cut
// short goes on from where it stopped.
bool ActivityChain::walk(Reader& reader, qsizetype steps)
{
    if (reader.walk.empty()) {
        Link* newest = m_newest.load();
        if (newest == reader.newestWalked)
            return true;
        reader.walk.push_back(newest);
    }
    for (Link* link = reader.walk.back()->older; link != reader.newestWalked; link = link->older) {
        if (steps-- <= 0)
            return false;
        reader.walk.push_back(link);
    }
    if (reader.firstUnread > reader.unread.size() / 2) {
        reader.unread.erase(reader.unread.begin(), reader.unread.begin() + std::ptrdiff_t(reader.firstUnread));
        reader.firstUnread = 0;
    }
    reader.unread.insert(reader.unread.end(), reader.walk.rbegin(), reader.walk.rend());
    if (reader.hasReadNewestWalked)
        letGo(reader.newestWalked);
    reader.newestWalked = reader.walk.front();
    reader.hasReadNewestWalked = false;
    reader.walk.clear();
    return true;
}

void ActivityChain::handOver(Reader& reader, const Visit& visit, bool passing)
{
    Link* link = reader.unread[reader.firstUnread++];
    visit(link->event, passing && link->event.kind == Event::Kind::entry);
    if (link == reader.newestWalked)
        reader.hasReadNewestWalked = true;
    else
        letGo(link);
}

qsizetype ActivityChain::read(int reader, const Visit& visit, const Limits& limits)
{
    Reader& self = m_readers[std::size_t(reader)];
    const qsizetype steps = limits.last ? std::numeric_limits<qsizetype>::max() : limits.steps;
    // Reached through a walk just begun, a push that a walk cut short had left out.
    const bool hasWalkedAll = walk(self, steps) && (!limits.last || walk(self, steps));
    // The links this read may reach: all it walked, or those up to the last one asked for.
    qsizetype reach = self.unreadCount();
    if (limits.last) {
        const auto found = std::find(self.unread.rbegin(), self.unread.rend() - std::ptrdiff_t(self.firstUnread), limits.last);
        reach -= std::ptrdiff_t(found - self.unread.rbegin());
    }
    // How many are too old to keep is known only once everything is walked.
    for (qsizetype passed = 0; hasWalkedAll && reach > limits.kept; --reach, ++passed) {
        if (passed == steps)
            return 0;
        handOver(self, visit, true);
    }
    const qsizetype handed = std::min(reach, limits.most);
    for (qsizetype i = 0; i < handed; ++i)
        handOver(self, visit, false);
    return handed;
}

bool ActivityChain::hasUnread(int reader) const
{
    const Reader& self = m_readers[std::size_t(reader)];
    return self.unreadCount() > 0 || m_newest.load() != self.newestWalked;
}

void ActivityChain::letGo(Link* link)
{
    if (link->holders.fetch_sub(1) == 1)
        delete link;
}

} // namespace pm
