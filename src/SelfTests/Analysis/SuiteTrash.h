#pragma once
// The discards the suite's answer runs get in place of the user's Trash, which a faulty run
// must never reach: a move into the suite folder's own "Trash" under a new name, or a delete.
// Stateless; any thread.

#include "Analysis/RecordingAnalysis.h"

#include <QString>

namespace pm::SuiteTrash {

// The suite folder's "Trash", made by the first discard.
QString folder(const QString& suiteFolder);

// Each file under a name of its own that ends in the file's. Throws FileError when the file
// can't be moved.
RecordingAnalysis::DiscardFunction discard(const QString& suiteFolder);

// Deletes the file outright, for a run whose earlier answer is of no interest and between
// runs. Throws FileError with the errno when it can't.
void deleteOutright(const QString& path);

} // namespace pm::SuiteTrash
