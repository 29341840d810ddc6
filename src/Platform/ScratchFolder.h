#pragma once
// A working folder that lives as long as one piece of work: made new and private, removed with
// everything in it when the work ends, however it ends. Stateless; any thread.

#include <QString>
#include <functional>

namespace pm::ScratchFolder {

// Makes the folder as Files::makePrivateFolder does, runs the work, then removes the folder. A
// folder that can't be made (the name is taken, the parent can't be written) is neither made nor
// removed, and the work still runs: what it can't write fails on its own. The work's error passes.
void run(const QString& path, const std::function<void()>& work);
// The same for work that needs the folder: a folder that can't be made throws its FileError, and
// the work doesn't run.
void runWithin(const QString& path, const std::function<void()>& work);

} // namespace pm::ScratchFolder
