#pragma once
// The synthetic checks of call recognition: which web meeting a browser's tabs show, which
// calendar event belongs to a call, and the names and addresses a call is given, all from
// values built in memory. Stateless; main thread.

namespace pm::DetectionChecks {

// The tab cases; prints a line per failure at once, then "Tab recognition: n/total passed".
// 0 when all passed, else 1.
int checkTabRecognition();
// Checks of event matching, file names, labels, room codes and invitation addresses; prints
// the failures after the last check, then "Calendar matching: n/total passed".
int checkCalendarMatching();

} // namespace pm::DetectionChecks
