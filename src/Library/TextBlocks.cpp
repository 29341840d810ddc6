#include "Library/TextBlocks.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace pm {

namespace {

// The size of a huge page where the system has them; the blocks are made of whole ones.
constexpr qsizetype kHugePage = qsizetype(2) << 20;

qsizetype wholeHugePages(qsizetype size)
{
    return std::max<qsizetype>(1, (size + kHugePage - 1) / kHugePage) * kHugePage;
}

} // namespace

// One mapping of whole huge pages, on a huge-page boundary, filled from the start.
class TextBlocks::Block {
public:
    // Throws std::bad_alloc when the system has no room.
    explicit Block(qsizetype size) : m_size(wholeHugePages(size))
    {
        // A page more than needed, so that a boundary falls inside; the ends around it go back.
        const size_t mappedSize = size_t(m_size + kHugePage);
        void* mapped = ::mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        char* const start = static_cast<char*>(mapped);
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        m_data = start + (kHugePage - qsizetype(address % kHugePage)) % kHugePage;
        if (m_data > start)
            ::munmap(start, size_t(m_data - start));
        char* const end = m_data + m_size;
        if (start + mappedSize > end)
            ::munmap(end, size_t(start + mappedSize - end));
        // Only a wish: without huge pages the block works all the same.
        ::madvise(m_data, size_t(m_size), MADV_HUGEPAGE);
    }
    ~Block() { ::munmap(m_data, size_t(m_size)); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Room for `count` bytes; null when they don't fit.
    char* take(qsizetype count)
    {
        if (count > m_size - m_used)
            return nullptr;
        char* const at = m_data + m_used;
        m_used += count;
        return at;
    }

private:
    char* m_data = nullptr;
    qsizetype m_size;
    qsizetype m_used = 0;
};

TextBlocks::~TextBlocks() = default;

QByteArrayView TextBlocks::add(QByteArrayView text)
{
    char* at = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_blocks.empty())
            at = m_blocks.back()->take(text.size());
        if (!at) {
            m_blocks.push_back(std::make_unique<Block>(text.size()));
            at = m_blocks.back()->take(text.size());
        }
        m_used += text.size();
    }
    // Blocks never move, so the copy needs no lock.
    std::copy(text.begin(), text.end(), at);
    return QByteArrayView(at, text.size());
}

qsizetype TextBlocks::used() const
{
    const std::lock_guard lock(m_mutex);
    return m_used;
}

} // namespace pm
