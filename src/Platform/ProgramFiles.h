#pragma once
// Where the program's own files lie, seen from the running executable. An installed tree holds
// the launcher users run as bin/parleyminder and the application as libexec/parleyminder; a
// build folder holds the launcher at its top with the application in its libexec folder.
// Stateless; any thread, with or without an application object.

#include <QString>

namespace pm::ProgramFiles {

inline constexpr char kApplication[] = "libexec/parleyminder";
inline constexpr char kLauncher[] = "bin/parleyminder";

// The application a launcher in this folder starts: libexec/parleyminder beside it (a build
// folder), or above it when the folder is an installed tree's bin with none beside it.
QString applicationFor(const QString& launcherFolder);

// The program users run, which a login or a relaunch starts: the installed tree's launcher when
// the running application sits in one, else the build folder's.
QString launcher();

// The folder above the launcher's: the installed tree that an update replaces.
QString installedTree();

} // namespace pm::ProgramFiles
