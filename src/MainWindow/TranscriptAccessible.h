#pragma once
// What a screen reader reads of a transcript view: its whole text, read a stretch at a time
// (it never holds the text of a huge transcript at once), the selection, and where each
// character is drawn. Installed once for every transcript view. Main thread.

namespace pm::TranscriptAccessible {

void install();

} // namespace pm::TranscriptAccessible
