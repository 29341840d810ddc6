#pragma once
// Turns one outside audio or video file into a new recording of the recordings folder: an
// .m4a without pictures copied, anything else converted to AAC, then dated, named, tagged, moved.
// Stateless functions; importFile blocks and runs on a worker thread, the rest any thread.

#include "Foundation/Clock.h"
#include "Recording/AudioImportConversion.h"
#include "Recording/AudioImportFailure.h"
#include "Recording/AudioImportProbe.h"

#include <QDateTime>
#include <QList>
#include <QMimeType>
#include <QString>

namespace pm::AudioImport {

inline constexpr char kTemporaryPrefix[] = ".importing-";
inline constexpr char kImportedSuffix[] = " (imported)";

// The path of the new recording. Throws Failure, FileError or CancellationError (of the
// current task); the source is never changed and no temporary file is left behind.
// `progress` may be called on the calling thread; it ends with 1.0 before the final move.
QString importFile(const QString& source, const QString& folder, const Progress& progress = {},
                   Clock& clock = Clock::system());

// The MIME types the import accepts: audio and video types that FFmpeg can open.
QList<QMimeType> contentTypes();

// The date written inside the file, else the earlier of its creation and modification
// dates, else now.
QDateTime recordingDate(const QString& source, const Probe& probe, Clock& clock = Clock::system());

// The base name of the new recording: a name already starting with a date is kept;
// otherwise the date and the file's name, marked " (imported)" when it reads as a track.
QString recordingName(const QString& source, const QDateTime& date);

// The first path "<folder>/<name>[ n].m4a" whose base name no entry of the folder starts
// with (followed by "." or " - "), in any letter case on a drive that folds case.
QString freeURL(const QString& baseName, const QString& folder);

// The file's name without its extension, its line breaks made spaces: a name with line
// breaks would otherwise split a transcript's title line.
QString label(const QString& source);

} // namespace pm::AudioImport
