#pragma once
// The "--synthetic" self-check suite: nine offline checks of call recognition, the transcript
// format, edited copies, find and replace, subtitles and the recording pipeline, always all of
// them, in a fixed order. Stateless; main thread.

#include <QStringList>

namespace pm::SyntheticSuite {

// The bitwise OR of the checks' statuses; the arguments aren't read.
int runSyntheticChecks(const QStringList& arguments);

} // namespace pm::SyntheticSuite
