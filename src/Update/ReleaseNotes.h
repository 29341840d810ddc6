#pragma once
// A release's notes as the Software Update window shows them: each line read for inline
// Markdown only (block syntax stays text, white space is kept), or the text as written when
// the reader makes nothing of it; links that aren't http, https or mailto lose their link and
// read as text (the release's signature doesn't cover its notes).
// Stateless; main thread (text documents need the GUI application).

#include <QString>

class QPalette;
class QTextDocument;

namespace pm::ReleaseNotes {

// Replaces the document's content with the notes; links take the palette's link colour.
void fill(QTextDocument& document, const QString& notes, const QPalette& palette);

} // namespace pm::ReleaseNotes
