#include "Library/SearchSignature.h"

#include "Library/SearchText.h"

#include <algorithm>
#include <bit>
#include <cstring>

// A function made for x86-64's newer instructions too, picked once where it runs. The pick
// runs in the loader, before the race checker's runtime is up, which it crashes: that build
// takes the plain one.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define PM_NEWER_INSTRUCTIONS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define PM_NEWER_INSTRUCTIONS
#endif

namespace pm {

namespace {

constexpr qsizetype kLeastWords = 8;
constexpr qsizetype kMostWords = qsizetype(1) << 11;
// Made with four bits for each byte of text, then halved: room for a text whose runs never repeat.
constexpr qsizetype kBytesPerWord = 16;
// Halved while no more than this share of the bits is set, so that a run of a term missing from
// the text finds its bit clear at least three times in five.
constexpr double kMostFilled = 0.4;

// A run of three bytes (the low ones of `four`), hashed: the top bits of the hash pick the word,
// among 2^`wordBits`, and six bits from the middle (which depend on every byte of the run, as
// the low ones don't) the bit in it. Halving merges neighbouring words.
inline quint64 hashOf(quint32 four)
{
    return quint64(four & 0xffffff) * 0x9E3779B97F4A7C15ULL;
}

inline qsizetype wordOf(quint64 hash, int wordBits)
{
    return qsizetype(hash >> (64 - wordBits));
}

inline quint64 bitIn(quint64 hash)
{
    return quint64(1) << ((hash >> 32) & 63);
}

// Terms hold no break, so runs with one are left out.
bool holdsBreak(const unsigned char* bytes)
{
    return std::any_of(bytes, bytes + 3, [](unsigned char byte) { return SearchText::isWordBreak(byte); });
}

constexpr qsizetype kBlockSize = 16;

quint32 runAt(const unsigned char* bytes)
{
    return quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16);
}

// The bits being made, kept by each thread for its next text.
std::vector<quint64>& scratch()
{
    thread_local std::vector<quint64> bits;
    return bits;
}

// Sets the bits of the runs in whole blocks of the text; returns where the blocks end. Made for
// the machine's newer instructions too (shifts by a variable without the count register),
// picked once where it runs.
PM_NEWER_INSTRUCTIONS qsizetype setBlocks(quint64* bits, int wordBits, QByteArrayView prepared)
{
    const qsizetype size = prepared.size();
    const auto* const bytes = reinterpret_cast<const unsigned char*>(prepared.data());
    qsizetype at = 0;
    // Sixteen places at a time, of which those whose run holds no break count.
    quint32 next = size >= kBlockSize ? SearchText::breaksIn(prepared.data()) : 0;
    for (; at + 2 * kBlockSize <= size; at += kBlockSize) {
        const quint32 following = SearchText::breaksIn(prepared.data() + at + kBlockSize);
        const quint32 breaks = next | (following << 16);
        next = following;
        const quint32 places = ~(breaks | (breaks >> 1) | (breaks >> 2));
        // Every place, without a branch: one left out sets no bit.
#pragma GCC unroll 16
        for (int place = 0; place < kBlockSize; ++place) {
            quint32 four;
            std::memcpy(&four, bytes + at + place, sizeof four);
            const quint64 hash = hashOf(four);
            bits[wordOf(hash, wordBits)] |= bitIn(hash) & -quint64((places >> place) & 1);
        }
    }
    return at;
}

// How many of the `words` remain once halved while few enough bits are set; a word is picked by
// its hash's top bits, so each pair of neighbours becomes one. Made for the newer instructions
// too, which count bits at once.
PM_NEWER_INSTRUCTIONS qsizetype halved(quint64* bits, qsizetype words)
{
    while (words > kLeastWords) {
        const qsizetype half = words / 2;
        qsizetype set = 0;
        for (qsizetype word = 0; word < half; ++word)
            set += std::popcount(bits[2 * word] | bits[2 * word + 1]);
        if (double(set) > kMostFilled * double(half * 64))
            break;
        for (qsizetype word = 0; word < half; ++word)
            bits[word] = bits[2 * word] | bits[2 * word + 1];
        words = half;
    }
    return words;
}

} // namespace

SearchSignature::SearchSignature(QByteArrayView prepared)
{
    const qsizetype size = prepared.size();
    qsizetype words = std::clamp<qsizetype>(qsizetype(std::bit_ceil(quint64(std::max<qsizetype>(size, 1)))) /
                                                kBytesPerWord,
                                            kLeastWords, kMostWords);
    std::vector<quint64>& made = scratch();
    made.assign(size_t(words), 0);
    quint64* const bits = made.data();
    const int wordBits = std::countr_zero(quint64(words));
    const auto* const bytes = reinterpret_cast<const unsigned char*>(prepared.data());
    qsizetype at = setBlocks(bits, wordBits, prepared);
    for (; at + 3 <= size; ++at) {
        if (!holdsBreak(bytes + at)) {
            const quint64 hash = hashOf(runAt(bytes + at));
            bits[wordOf(hash, wordBits)] |= bitIn(hash);
        }
    }
    words = halved(bits, words);
    m_bits.assign(made.begin(), made.begin() + words);
}

bool SearchSignature::mayHold(QByteArrayView term) const
{
    if (m_bits.empty())
        return true;
    const int wordBits = std::countr_zero(quint64(m_bits.size()));
    const auto* const bytes = reinterpret_cast<const unsigned char*>(term.data());
    for (qsizetype at = 0; at + 3 <= term.size(); ++at) {
        if (holdsBreak(bytes + at))
            continue;
        const quint64 hash = hashOf(runAt(bytes + at));
        if ((m_bits[wordOf(hash, wordBits)] & bitIn(hash)) == 0)
            return false;
    }
    return true;
}

} // namespace pm
