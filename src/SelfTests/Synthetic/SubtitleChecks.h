#pragma once
// The synthetic check of subtitle export: when cues begin and end, long lines cut at their
// sentences, the exact SubRip and WebVTT texts, line breaking and timestamps. Texts and values
// in memory only; stateless; main thread.

namespace pm::SubtitleChecks {

// Prints the failures after the last check, then "Subtitles: n/total passed".
// 0 when all passed, else 1.
int checkSubtitles();

} // namespace pm::SubtitleChecks
