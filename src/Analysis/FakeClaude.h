#pragma once
// Stand-ins for the claude tool in the checks: shell scripts written at check time that
// record what they receive, answer a blank result, answer an error, or sleep. Owns nothing;
// any thread.

#include <QString>

namespace pm::FakeClaude {

// Writes "#!/bin/sh", the script and a line break as a new "fake-claude-<UUID>" in the
// folder, then makes it executable (0755); returns its path. Throws FileError.
QString write(const QString& folder, const QString& script);

// Stores its arguments (one a line), standard input, working folder, that folder's entries
// and mode (octal) and its environment in the record folder as "arguments", "stdin",
// "directory", "directory-contents", "directory-mode" and "environment"; then answers
// "## Summary\nAlice agrees." with 2,000 ms, 300 input and 20 output tokens.
QString recordingScript(const QString& recordFolder);

// Reads its input and answers a result of two spaces.
QString blankScript();

// Reads its input, answers the error "Claude AI usage limit reached" and exits with 1.
QString errorScript();

// Reads its input, then sleeps for 30 seconds.
QString sleepingScript();
// The same, after storing its process group in the record folder as "group".
QString sleepingScript(const QString& recordFolder);

} // namespace pm::FakeClaude
