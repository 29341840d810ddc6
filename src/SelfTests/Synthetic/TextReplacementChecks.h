#pragma once
// The synthetic check of find and replace: whole words, case, accents, literal replacements,
// word boundaries, letters beyond ASCII, and in a transcript its speaker names and lines but
// never its header or footer. Texts and values in memory only; stateless; main thread.

namespace pm::TextReplacementChecks {

// Prints the failures after the last check, then "Text replacement: n/total passed".
// 0 when all passed, else 1.
int checkTextReplacement();

} // namespace pm::TextReplacementChecks
