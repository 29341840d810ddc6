#pragma once
// The program's translation for the user's interface languages, from the compiled translation
// files built into the program (":/i18n/parleyminder_<language>.qm"). Owns the one translator
// it installs, for the life of the process. Main thread, before any window is made.

namespace pm::AppTranslator {

// Installs the first translation of the system's UI languages that exists; with none, the
// texts stay as the source writes them, in English. Whether one was installed.
bool install();

} // namespace pm::AppTranslator
