#pragma once
// What a screen reader reads of an answer view: its whole text, read a stretch at a time (it
// never holds the text of a huge answer at once), the selection, and where each character is
// drawn. Installed once for every answer view. Main thread.

namespace pm::MarkdownAccessible {

void install();

} // namespace pm::MarkdownAccessible
