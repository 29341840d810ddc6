#pragma once
// Filler words ("um", "uh" and their kin in several languages) and words said twice in a
// row, and their removal from a line's text; filler words that are real words of the
// transcript's language are spared. Constant tables built once; any thread.

#include "Transcription/Transcript.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace pm {

namespace Hesitations {

// Every filler word, lower-case.
const QSet<QString>& all();
// The filler words that are real words of a language, with that language's code.
const QMap<QString, QString>& wordsIn();

// The filler words to remove from these segments: all of them but the real words
// of a language the segments are likely written in.
QSet<QString> words(const QList<Transcript::Segment>& segments);

// The text without the given filler words, its punctuation and capitals repaired.
QString removing(const QSet<QString>& words, const QString& text);

// The text without words said twice in a row ("the the plan" gives "the plan").
QString removingDoubledWords(const QString& text);

} // namespace Hesitations

} // namespace pm
