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
        reader.last = start;
}

ActivityChain::~ActivityChain()
{
    // What some reader still holds: everything from the newest link down to the oldest link a
    // reader stopped at. Older links were let go of by every reader, and are gone.
    std::size_t stops = 0;
    for (Link* link = m_newest.load(); stops < m_readers.size();) {
        stops += std::size_t(std::count_if(m_readers.begin(), m_readers.end(), [link](const Reader& reader) {
            return reader.last == link;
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

qsizetype ActivityChain::read(int reader, const std::function<void(const Event&)>& visit, Position last)
{
    Reader& self = m_readers[std::size_t(reader)];
    self.newestFirst.clear();
    // Every link newer than the last one read is still held by this reader.
    Link* link = m_newest.load();
    if (last)
        for (; link != last && link != self.last; link = link->older) {
        }
    for (; link != self.last; link = link->older)
        self.newestFirst.push_back(link);
    if (self.newestFirst.empty())
        return 0;
    for (auto it = self.newestFirst.rbegin(); it != self.newestFirst.rend(); ++it)
        visit((*it)->event);
    // The newest stays held: it marks where the next read stops, and its address can't be
    // taken by a new link meanwhile.
    letGo(std::exchange(self.last, self.newestFirst.front()));
    std::for_each(self.newestFirst.begin() + 1, self.newestFirst.end(), letGo);
    return qsizetype(self.newestFirst.size());
}

bool ActivityChain::hasUnread(int reader) const
{
    return m_newest.load() != m_readers[std::size_t(reader)].last;
}

void ActivityChain::letGo(Link* link)
{
    if (link->holders.fetch_sub(1) == 1)
        delete link;
}

} // namespace pm
