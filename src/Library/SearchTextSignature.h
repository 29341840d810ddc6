#pragma once
// Which pairs of neighbouring bytes a prepared text holds, folded into 512 bits: a term can
// occur in the text only if every pair of its own is there, so a look skips the texts whose
// signature lacks one, without comparing them. Telling a term may be there says nothing;
// telling it is not is always right. A value; any thread.

#include <QByteArrayView>
#include <QtGlobal>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pm {

class SearchTextSignature {
public:
    // Of a text without pairs: every term of more than a byte is ruled out.
    SearchTextSignature() = default;
    explicit SearchTextSignature(QByteArrayView text);

    // Whether the text this signature is of may hold a term of `term`'s signature; always, for a
    // term of one byte or none.
    // Of the texts of both, for terms that lie inside one of them.
    SearchTextSignature& operator|=(const SearchTextSignature& other)
    {
#ifdef __SSE2__
        // Sixteen bytes at a time: a list adds a signature for each word it comes to hold.
        auto* const mine = reinterpret_cast<__m128i*>(m_bits.data());
        const auto* const theirs = reinterpret_cast<const __m128i*>(other.m_bits.data());
        for (size_t block = 0; block < sizeof m_bits / sizeof(__m128i); ++block) {
            const __m128i both = _mm_or_si128(_mm_loadu_si128(mine + block), _mm_loadu_si128(theirs + block));
            _mm_storeu_si128(mine + block, both);
        }
#else
        for (size_t at = 0; at < m_bits.size(); ++at)
            m_bits[at] |= other.m_bits[at];
#endif
        return *this;
    }

    bool mayHold(const SearchTextSignature& term) const
    {
        quint64 lacking = 0;
        for (size_t at = 0; at < m_bits.size(); ++at)
            lacking |= term.m_bits[at] & ~m_bits[at];
        return lacking == 0;
    }

private:
    std::array<quint64, 8> m_bits{};
};

} // namespace pm
