#pragma once
// Counting and cutting text in user-perceived characters (grapheme clusters),
// which is what "characters" means wherever lengths are shown or limited.
// Stateless; any thread.

#include <QList>
#include <QString>
#include <QStringView>

namespace pm::Graphemes {

// The number of grapheme clusters in the text.
qsizetype count(QStringView text);

// The first `clusters` grapheme clusters of the text (the whole text when it has fewer).
QStringView prefix(QStringView text, qsizetype clusters);

// The code-unit offsets at which clusters begin, followed by the text's length.
QList<qsizetype> boundaries(QStringView text);

} // namespace pm::Graphemes
