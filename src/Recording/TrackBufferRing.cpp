/*
 * Moves float samples between two threads through two arrays: one holds the samples, the other an
 * entry per buffer with its shape and starting position. Positions keep growing and become indexes
 * by modulo, so written minus read is the amount held. push() fills both arrays before it
 * publishes the new entry count with release; pop() acquires that count, copies the samples out,
 * then releases the space.
 */
#include "Recording/TrackBufferRing.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace pm {

namespace {

// A buffer may wrap around the end of the storage, leaving one of its two parts empty.
void copy(const float* from, size_t count, float* to) noexcept
{
    if (count > 0)
        std::memcpy(to, from, count * sizeof(float));
}

} // namespace

// Both sizes are raised to at least 1, because push() and pop() take positions modulo them.
TrackBufferRing::TrackBufferRing(qint64 samples, int buffers)
    : m_capacity(quint64(std::max<qint64>(samples, 1)))
    , m_samples(new float[size_t(m_capacity)])
    , m_entries(size_t(std::max(buffers, 1)))
{
}

void TrackBufferRing::prefault() noexcept
{
    // Whole pages inside the storage only: madvise wants an aligned start.
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const auto begin = quintptr(m_samples.get());
    const quintptr end = begin + quintptr(m_capacity * sizeof(float));
    // Rounds up to a page boundary: with 4096-byte pages, a start of 4112 becomes 8192. The length
    // is rounded down in turn, so neighbouring memory isn't touched.
    const quintptr first = (begin + page - 1) / page * page;
    if (page > 0 && end > first)
        ::madvise(reinterpret_cast<void*>(first), size_t((end - first) / page * page), MADV_POPULATE_WRITE);
}

bool TrackBufferRing::push(const Header& header, const float* samples) noexcept
{
    const quint64 count = quint64(header.frames) * quint64(header.channels);
    const quint64 capacity = m_capacity;
    const quint64 entries = m_entriesWritten.load(std::memory_order_relaxed);
    if (entries - m_entriesRead.load(std::memory_order_acquire) >= m_entries.size())
        return false;
    const quint64 held = m_samplesWritten - m_samplesRead.load(std::memory_order_acquire);
    if (count > capacity - held)
        return false;
    if (held + count > m_mostHeld.load(std::memory_order_relaxed))
        m_mostHeld.store(held + count, std::memory_order_relaxed);
    const size_t at = size_t(m_samplesWritten % capacity);
    // With capacity 10, position 8 and 5 samples, 2 go to the end and 3 to the front.
    const size_t first = size_t(std::min<quint64>(count, capacity - at));
    copy(samples, first, m_samples.get() + at);
    copy(samples + first, size_t(count - first), m_samples.get());
    m_entries[size_t(entries % m_entries.size())] = Entry{header, m_samplesWritten};
    m_samplesWritten += count;
    m_entriesWritten.store(entries + 1, std::memory_order_release);
    return true;
}

std::optional<TrackBufferRing::Header> TrackBufferRing::pop(std::vector<float>& samples)
{
    const quint64 entries = m_entriesRead.load(std::memory_order_relaxed);
    if (entries == m_entriesWritten.load(std::memory_order_acquire))
        return std::nullopt;
    const Entry entry = m_entries[size_t(entries % m_entries.size())];
    const quint64 count = quint64(entry.header.frames) * quint64(entry.header.channels);
    const quint64 capacity = m_capacity;
    const size_t at = size_t(entry.start % capacity);
    const size_t first = size_t(std::min<quint64>(count, capacity - at));
    samples.resize(size_t(count));
    copy(m_samples.get() + at, first, samples.data());
    copy(m_samples.get(), size_t(count - first), samples.data() + first);
    // Released only after the copy above; earlier, the producer could overwrite samples still
    // being read.
    m_samplesRead.store(entry.start + count, std::memory_order_release);
    m_entriesRead.store(entries + 1, std::memory_order_release);
    return entry.header;
}

} // namespace pm
