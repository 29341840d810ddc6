#pragma once
// Where the recordings search cuts a large transcript, so that several threads read, prepare
// and search its pieces at once. Each cut comes right after a word break (ASCII white space),
// the first at or after a multiple of the piece size: every word lies whole in one piece, and
// two threads reading neighbouring pieces find the same cut between them. Stateless; any thread.

#include "Library/SearchFile.h"

#include <QByteArrayView>
#include <optional>

namespace pm::SearchPieces {

// Small enough that a look holds little of a file at once and a later one reads again only
// the pieces that may hold its terms, large enough that reading them costs few calls.
inline constexpr qint64 kPieceSize = qint64(256) << 10;

// How many pieces a file of `size` bytes is read in: one up to the piece size.
qsizetype count(qint64 size, qint64 pieceSize = kPieceSize);

// The bytes of piece `index`: empty when a word longer than a piece covers it; absent when
// the file can't be read. Good until the same thread reads again.
std::optional<QByteArrayView> read(const SearchFile& file, qsizetype index, qint64 pieceSize = kPieceSize);

} // namespace pm::SearchPieces
