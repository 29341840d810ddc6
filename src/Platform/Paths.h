#pragma once
// Where the program keeps its files on a Linux desktop (XDG base directories).
// Reads the environment on every call so that checks can point it elsewhere.
// Any thread.

#include <QString>

namespace pm::Paths {

QString configHome();               // $XDG_CONFIG_HOME: every program's configuration
QString configDirectory();          // $XDG_CONFIG_HOME/Parleyminder: the defaults suites
QString dataHome();                 // $XDG_DATA_HOME: every program's data (the user's Trash)
QString applicationSupport();       // $XDG_DATA_HOME/Parleyminder
QString logs();                     // $XDG_STATE_HOME/Parleyminder/Logs
QString caches();                   // $XDG_CACHE_HOME/Parleyminder
QString defaultRecordingsFolder();  // the documents folder + /Parleyminder
QString temporaryDirectory();       // $TMPDIR when set, else the system's
QString runtimeDirectory();         // $XDG_RUNTIME_DIR, else a private folder in the temporary one
QString home();
// The path with the home folder written "~", as the user knows it; other paths unchanged.
QString abbreviatingHome(const QString& path);

} // namespace pm::Paths
