#pragma once
// What the recordings search keeps of a prepared text it doesn't keep whole: every run of three
// bytes in it without a break, hashed into a set of bits, made with room for every run to differ
// and then halved while no more than two in five are set. That is a small part of a long text
// (whose words repeat) and a larger one of a short text. A term one of whose runs is missing
// from the set is not in the text, so a later look reads again only the texts that may hold its
// terms; one of fewer than three bytes may be anywhere. Owns its bits. Made on any thread (which
// keeps a buffer for the next one); read by any thread once made.

#include <QByteArrayView>
#include <QtGlobal>
#include <vector>

namespace pm {

class SearchSignature {
public:
    // Of no text: holds every term.
    SearchSignature() = default;
    explicit SearchSignature(QByteArrayView prepared);

    // False only when the text can't hold the (prepared) term.
    bool mayHold(QByteArrayView term) const;
    // Whether it tells anything at all: false for the empty signature.
    bool isMade() const { return !m_bits.empty(); }
    // The bytes its bits take.
    qsizetype size() const { return qsizetype(m_bits.size() * sizeof(quint64)); }

private:
    std::vector<quint64> m_bits;   // a power of two of them
};

} // namespace pm
