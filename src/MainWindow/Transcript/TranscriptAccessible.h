#pragma once
// What a screen reader reads of a transcript view: its whole text, read a stretch at a time
// (it never holds the text of a huge transcript at once), the caret and the selection, where
// each character is drawn, and the time link that has the keyboard focus, which it can press.
// Installed once for every transcript view. Main thread.

#include <functional>

class QAccessibleEvent;

namespace pm {
class RecordingTranscriptView;
}

namespace pm::TranscriptAccessible {

void install();
// Tells screen readers where the view's caret and selection are now, and which time link has
// the focus when that changed.
void caretMoved(RecordingTranscriptView& view);
// Also hands every notice to the listener: Qt passes them on only while a screen reader runs.
void setListener(std::function<void(QAccessibleEvent& event)> listener);

} // namespace pm::TranscriptAccessible
