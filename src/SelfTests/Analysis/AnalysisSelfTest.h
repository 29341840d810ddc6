#pragma once
// The entry of the "--analysis" self-check suite: runs the analysis sections and then the
// direct-key sections on a thread of its own ("--live" adds the real claude tool), prints one
// summary over both and gives the status. Owns both suites for one call; blocks the calling
// thread until they have ended (the main thread turning its loop meanwhile).

#include <QStringList>

namespace pm::SelfTest {

// 0 when no check failed, else 1. "--live" counts only as an exact argument.
int runAnalysisChecks(const QStringList& arguments);

} // namespace pm::SelfTest
