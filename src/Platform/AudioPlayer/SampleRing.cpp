#include "Platform/AudioPlayer/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace pm {

void SampleRing::reset(qsizetype capacity)
{
    std::lock_guard lock(m_mutex);
    m_storage.assign(size_t(capacity), 0);
    m_start = 0;
    m_size = 0;
}

void SampleRing::clear()
{
    std::lock_guard lock(m_mutex);
    m_start = 0;
    m_size = 0;
}

qsizetype SampleRing::size() const
{
    std::lock_guard lock(m_mutex);
    return m_size;
}

qsizetype SampleRing::free() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_storage.size()) - m_size;
}

qsizetype SampleRing::write(const char* data, qsizetype length)
{
    std::lock_guard lock(m_mutex);
    const qsizetype capacity = qsizetype(m_storage.size());
    const qsizetype count = std::min(length, capacity - m_size);
    if (count <= 0)
        return 0;
    const qsizetype end = (m_start + m_size) % capacity;
    const qsizetype first = std::min(count, capacity - end);
    std::memcpy(m_storage.data() + end, data, size_t(first));
    std::memcpy(m_storage.data(), data + first, size_t(count - first));
    m_size += count;
    return count;
}

qsizetype SampleRing::read(char* data, qsizetype length)
{
    std::lock_guard lock(m_mutex);
    const qsizetype capacity = qsizetype(m_storage.size());
    const qsizetype count = std::min(length, m_size);
    if (count <= 0)
        return 0;
    const qsizetype first = std::min(count, capacity - m_start);
    std::memcpy(data, m_storage.data() + m_start, size_t(first));
    std::memcpy(data + first, m_storage.data(), size_t(count - first));
    m_start = (m_start + count) % capacity;
    m_size -= count;
    return count;
}

} // namespace pm
