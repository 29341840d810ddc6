#pragma once
// Which pairs of neighbouring bytes a prepared text holds, folded into 512 bits: a term can
// occur in the text only if every pair of its own is there, so a look skips the texts whose
// signature lacks one, without comparing them. Telling a term may be there says nothing;
// telling it is not is always right. A value; any thread.

#include <QByteArrayView>
#include <QtGlobal>
#include <array>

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
        // Read whole first: then the compiler takes both a block at a time.
        const std::array<quint64, 8> bits = other.m_bits;
        for (size_t at = 0; at < m_bits.size(); ++at)
            m_bits[at] |= bits[at];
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
