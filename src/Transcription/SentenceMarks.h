#pragma once
// The marks that end a sentence and the quotes and brackets that may close one after its
// final mark ("stop.”", "(really?)"): one table for every rule that looks for a sentence end.
// Constants and a pure function; any thread.

#include <QStringView>

namespace pm::SentenceMarks {

inline constexpr QStringView kClosing = u"\"'\u201D\u2019\u00BB)]";
// Full stop, exclamation mark, question mark and ellipsis, then their ideographic and
// full-width forms.
inline constexpr QStringView kEnds = u".!?\u2026\u3002\uFF01\uFF1F";
// The first four only: the marks of alphabetic scripts.
inline constexpr QStringView kAlphabeticEnds = kEnds.first(4);

// Whether the text, read from its end past white space and closing marks, ends with one of
// the given marks.
bool endsSentence(QStringView text, QStringView ends = kEnds);

} // namespace pm::SentenceMarks
