#include "Library/SearchTextSignature.h"

#include <cstring>

namespace pm {

namespace {

constexpr size_t kBits = 512;

// The low five bits of each byte tell the letters apart; those of the first byte shifted by
// four overlap one bit of the second's, so that two pairs share each of the 512 places.
[[gnu::always_inline]] inline size_t placeOf(unsigned char first, unsigned char second)
{
    return ((size_t(first & 31) << 4) ^ size_t(second & 31)) & (kBits - 1);
}

} // namespace

SearchTextSignature::SearchTextSignature(QByteArrayView text)
{
    // A byte per place first: setting one is a store that waits for nothing.
    unsigned char seen[kBits] = {};
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (qsizetype at = 1; at < text.size(); ++at)
        seen[placeOf(bytes[at - 1], bytes[at])] = 1;
    for (size_t word = 0; word < m_bits.size(); ++word) {
        for (size_t eighth = 0; eighth < 8; ++eighth) {
            quint64 flags;
            std::memcpy(&flags, seen + 64 * word + 8 * eighth, sizeof flags);
            // Each of the eight bytes is 0 or 1: the product gathers them into its top byte.
            m_bits[word] |= ((flags * 0x0102040810204080ULL) >> 56) << (8 * eighth);
        }
    }
}

} // namespace pm
