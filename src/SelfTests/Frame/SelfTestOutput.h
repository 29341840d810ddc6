#pragma once
// Where the self-check runner and its suites print: one line a call, ended by a line feed, on
// standard output unless a check has put its own sink in place. Owns the sink; any thread.

#include <QString>
#include <functional>

namespace pm::SelfTest {

void print(const QString& line);

using Output = std::function<void(const QString& line)>;
// Replaces where lines go (standard output by default); an empty sink restores it. Returns the
// sink it replaced.
Output setOutput(Output output);

} // namespace pm::SelfTest
