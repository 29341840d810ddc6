#pragma once
// Where a very long line of text is folded for display: a line of megabytes takes the text
// layout minutes, so views show it as pieces on lines of their own. Pure.

#include <QString>

namespace pm::LongLineFolds {

// The end of the piece of `text` that starts at `from` and is at most `limit` long: after the
// last space in the piece's second half, else at the limit, never between the halves of a
// surrogate pair; the text's end when the rest fits.
qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype limit);

} // namespace pm::LongLineFolds
