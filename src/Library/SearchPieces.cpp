#include "Library/SearchPieces.h"

#include "Library/SearchText.h"

#include <algorithm>

namespace pm::SearchPieces {

namespace {

// Read beyond a piece's end to find the break that ends it; doubled while none is found.
constexpr qint64 kLookAhead = 4096;

// Where the first break at or after `from` ends, within `bytes`; -1 when none is there.
qsizetype afterBreak(QByteArrayView bytes, qsizetype from, qsizetype to)
{
    for (qsizetype at = from; at < to; ++at) {
        if (SearchText::isWordBreak(char32_t(static_cast<unsigned char>(bytes[at]))))
            return at + 1;
    }
    return -1;
}

} // namespace

qsizetype count(qint64 size, qint64 pieceSize)
{
    return qsizetype(std::max<qint64>(1, (size + pieceSize - 1) / pieceSize));
}

std::optional<QByteArrayView> read(const SearchFile& file, qsizetype index, qint64 pieceSize)
{
    const qint64 size = file.size();
    const bool last = index + 1 >= count(size, pieceSize);
    const qint64 nominalStart = index * pieceSize;
    const qint64 nominalEnd = std::min(nominalStart + pieceSize, size);
    // From the byte before the piece's nominal start, which tells whether a cut falls right there.
    const qint64 from = index == 0 ? 0 : nominalStart - 1;
    // Where the cut after this piece is looked for, from the byte before the next nominal start.
    const qsizetype endFrom = qsizetype(nominalEnd - 1 - from);
    for (qint64 lookAhead = kLookAhead;; lookAhead *= 2) {
        const qint64 wanted = last ? size - from : nominalEnd - from + lookAhead;
        const std::optional<QByteArrayView> read = file.read(from, wanted);
        if (!read)
            return std::nullopt;
        // Bytes beyond the size found at opening belong to no piece.
        const QByteArrayView bytes = read->first(std::min<qsizetype>(read->size(), qsizetype(size - from)));
        const bool toTheEnd = read->size() < wanted || from + bytes.size() >= size;
        qsizetype start = 0;
        if (index > 0) {
            // No break before the next cut is looked for: both cuts fall at the same place.
            start = afterBreak(bytes, 0, std::min(bytes.size(), endFrom));
            if (start < 0)
                return QByteArrayView();
        }
        const qsizetype end = last ? -1 : afterBreak(bytes, endFrom, bytes.size());
        if (end >= 0)
            return bytes.sliced(start, end - start);
        if (last || toTheEnd)
            return bytes.sliced(start);
    }
}

} // namespace pm::SearchPieces
