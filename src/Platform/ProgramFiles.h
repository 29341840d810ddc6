#pragma once
// Where the program's own files lie, seen from the running application: the launcher users run
// sits in a folder whose "libexec" holds the application ("bin/parleyminder" and
// "bin/libexec/parleyminder" in an installed tree). Any thread, once the application exists.

#include <QString>

namespace pm::ProgramFiles {

// The program users run, which a login or a relaunch starts.
QString launcher();

} // namespace pm::ProgramFiles
