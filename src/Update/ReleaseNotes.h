#pragma once
// A release's notes as the Software Update window shows them: Markdown, or the text as
// written when the reader makes nothing of it; links that aren't http, https or mailto lose
// their link and read as text (the release's signature doesn't cover its notes).
// Stateless; main thread (text documents need the GUI application).

#include <QString>
#include <QUrl>

class QTextDocument;

namespace pm::ReleaseNotes {

// Replaces the document's content with the notes.
void fill(QTextDocument& document, const QString& notes);

// Whether a link of the notes may be opened: http, https and mailto only.
bool isOpenable(const QUrl& url);

} // namespace pm::ReleaseNotes
