/*
 * Finds a needle by testing sixteen starting places at once for its first and last byte. Empty,
 * overlong and one-byte needles are answered beforehand, so the block loop can count on at least
 * two bytes. Starts too near the end for a full block are left to Qt's own search.
 */
#include "Foundation/ByteSearch.h"

#include <cstdint>
#include <cstring>

namespace pm::ByteSearch {

namespace {

// Sixteen bytes compared at once; the compiler picks the machine's vector instructions.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr qsizetype kBlockSize = sizeof(Block);

Block loadBlock(const char* bytes)
{
    Block block;
    // Copied rather than cast, because the address can have any alignment.
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

Block filledBlock(char byte)
{
    Block block;
    for (qsizetype i = 0; i < kBlockSize; ++i)
        block[i] = static_cast<unsigned char>(byte);
    return block;
}

} // namespace

bool contains(QByteArrayView haystack, QByteArrayView needle)
{
    const qsizetype length = needle.size();
    if (length == 0)
        return true;
    if (length > haystack.size())
        return false;
    if (length == 1)
        return haystack.contains(needle[0]);
    const char* const bytes = haystack.data();
    const Block first = filledBlock(needle.front());
    const Block last = filledBlock(needle.back());
    qsizetype at = 0;
    // The block of last bytes lies length - 1 further on, so it is the one that must end inside
    // the haystack. With 40 bytes and a needle of 5, at = 0 needs 20 and at = 16 needs 36; at = 32
    // would need 52, so the loop ends.
    for (; at + length - 1 + kBlockSize <= haystack.size(); at += kBlockSize) {
        const auto fits = (loadBlock(bytes + at) == first) & (loadBlock(bytes + at + length - 1) == last);
        // A lane that fits has all its bits set, so two zero halves rule out all sixteen places in
        // one test.
        std::uint64_t halves[2];
        std::memcpy(halves, &fits, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (qsizetype k = 0; k < kBlockSize; ++k) {
            // Both end bytes are known to match, so only those between are compared; a two-byte
            // needle has none, and memcmp then returns 0.
            if (fits[k] && std::memcmp(bytes + at + k + 1, needle.data() + 1, size_t(length - 2)) == 0)
                return true;
        }
    }
    // The last few places, too near the end for a whole block.
    return haystack.sliced(at).indexOf(needle) >= 0;
}

} // namespace pm::ByteSearch
