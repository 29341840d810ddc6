#pragma once
// Whole-file text reads and atomic writes that keep what the platform keeps: a rewritten
// file keeps its user extended attributes, permissions and owner (its modification time is
// the write's), and a link keeps pointing at the file it named. Stateless; any thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm::TextFiles {

// The file's whole content; absent when the file is missing, unreadable or no regular file.
std::optional<QByteArray> readBytes(const QString& path);

// The file's whole content as UTF-8 text (a byte order mark is kept as a character);
// absent when the file is missing, unreadable, no regular file or not valid UTF-8.
std::optional<QString> readUTF8(const QString& path);
// The same, throwing FileError with the system's reason when the file is missing, unreadable,
// no regular file or not valid UTF-8.
QString readUTF8OrThrow(const QString& path);

// Writes the text as UTF-8 to a temporary file beside the file, then renames it over the
// file in one step. A link is followed: its target is replaced. Throws FileError; on a
// failure the file is unchanged.
void writeAtomically(const QString& path, const QString& text);
void writeBytesAtomically(const QString& path, const QByteArray& bytes);

// Makes a new file with the text as UTF-8: written to a temporary file beside it, then moved
// to the name only while nothing holds it (NoReplaceRename), so a file that appeared
// after the name was checked is never replaced. Throws FileError (EEXIST when the name is taken).
void writeNew(const QString& path, const QString& text);

// Whether a file name is one these writes give their temporary files: ".writing-" and six
// letters or digits.
bool isTemporaryName(const QString& fileName);
// Deletes the folder's temporary files of these writes that a write cut short (the process
// killed) left behind: regular files of this user by that name, last written before the
// given time. Gives the names deleted; a folder that can't be read gives none.
QStringList removeLeftTemporaries(const QString& folder, const QDateTime& writtenBefore);

} // namespace pm::TextFiles
