#pragma once
// A rename's note on each text file whose title line follows the recording's name: written
// before the files move or the title lines change, taken off once they are done, so that a
// rename cut short (the program killed between the moves and the rewrite) is finished by the
// next listing. Kept in an extended attribute, which travels with the file through moves and
// rewrites. Stateless; any thread.

#include "Core/FileRevision.h"
#include "Library/RecordingFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pm::TitleLineNotes {

inline constexpr char kAttribute[] = "com.northwick.parleyminder.title-line";

// The text files whose title line follows the recording's name: its transcript and its
// edited copies.
QStringList titled(const RecordingLibrary::Item& item);

// Notes on each file that its title line goes from `from` to `to`; a file system without
// extended attributes keeps no note.
void write(const QStringList& paths, const QString& from, const QString& to);
void remove(const QStringList& paths);

// Finishes the rewrite a note asks for: when the first line is either name of the noted
// rename but not `name` (the recording's base name now), it becomes `name`. The note goes
// in any case. Gives the revision written; none without a note or a rewrite.
std::optional<FileRevision> settle(const QString& path, const QString& name);

// Settles the transcript and the edited copies of every item; gives the revisions written.
QList<FileRevision> settle(const QList<RecordingLibrary::Item>& items);

// Runs `change`, which moves the files (all or nothing, throwing when a move fails) and
// rewrites their title lines, with `titled` (the text files' paths before the moves) noted
// from `from` to `to` meanwhile. The notes come off wherever the moves took the files, or
// where they were when `change` throws, which is thrown on.
void noted(const QStringList& titled, const QString& from, const QString& to,
           const QList<RecordingFiles::Move>& moves, const std::function<void()>& change);

} // namespace pm::TitleLineNotes
