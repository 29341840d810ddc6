#pragma once
// The entry of the "--edits" self-check suite: runs one EditedCopyChecks and gives its status.
// Owns the suite for one call; main thread.

#include <QStringList>

namespace pm::SelfTest {

// 0 when no check failed, else 1; the suite takes no arguments.
int runEditChecks(const QStringList& arguments);

} // namespace pm::SelfTest
