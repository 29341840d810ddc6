#pragma once
// Where a process's program lives: its executable from the process table, and the
// identifier of an application bundle that encloses a path.
// Stateless; any thread.

#include <QString>
#include <optional>

namespace pm::ProcessPaths {

// The target of /proc/<pid>/exe; "" when the process is gone or can't be read.
QString executablePath(int pid);

// The identifier of the innermost ancestor folder named "*.app" (its
// Contents/Info.plist CFBundleIdentifier); the path itself is never tested.
std::optional<QString> bundleIdentifier(const QString& pathInsideApp);

} // namespace pm::ProcessPaths
