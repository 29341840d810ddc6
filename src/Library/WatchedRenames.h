#pragma once
// A recording renamed in the file manager while the library watches: its companions (transcript,
// kept tracks, edited copies, answers) follow its new name, as the identity relinking does on a
// drive that keeps extended attributes, here by name alone, which works on any drive.
// Stateless; called on the library's listing task.

#include "Library/FolderWatcher.h"
#include "Library/RecordingFiles.h"

namespace pm::WatchedRenames {

// The renames seen, a chain of them taken as one, each of a recording's main file whose old
// name is gone and whose new one is there: its companions move to the new base name, each only
// to a free name and never one that carries another recording's identity. Gives the moves done.
QList<RecordingFiles::Move> follow(const QString& folder, const QList<FolderWatcher::Rename>& renames);

} // namespace pm::WatchedRenames
