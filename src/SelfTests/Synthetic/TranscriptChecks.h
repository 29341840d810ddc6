#pragma once
// The synthetic check of the transcript text file as a value: reading and writing are exact
// inverses, header, segments and footer are told apart, speakers are renamed safely and the
// attendees line is written and read back. Texts and values in memory only; stateless; main
// thread.

namespace pm::TranscriptChecks {

// Prints the failures after the last check, then "Transcript format: passed" or
// "Transcript format: n failure(s)". 0 when all passed, else 1.
int checkTranscriptFormat();

} // namespace pm::TranscriptChecks
