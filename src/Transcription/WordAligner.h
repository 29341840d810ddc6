#pragma once
// Lays a speech engine's timed words onto the answer's printed text, one piece of text per word,
// and gives the folded form of a word that keys matching across slices.
// Stateless; any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm::WordAligner {

// Case, accent and width folded; only letters, marks and digits kept ("Café," gives "cafe").
QString normalize(QStringView text);

// One piece per word, in word order, that joined give the text back; absent when fewer than
// half of the words (or none) are found in the text. No words give an empty list.
std::optional<QStringList> pieces(const QString& text, const QStringList& words);

} // namespace pm::WordAligner
