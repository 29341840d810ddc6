#pragma once
// The text of a Trash info file: where the trashed file was, percent-encoded as a URL's path
// is (only letters, digits, "-._~" and "/" stay as they are, so that "%41", "#", "?" and a line
// break come back as they were), and the local time it was trashed.
// Stateless; any thread.

#include <QByteArray>
#include <QDateTime>

namespace pm::TrashInfo {

// `originalPath`: the file's path in the file system's own bytes; absolute for the home Trash,
// relative to the drive's top folder for the Trash of a drive.
QByteArray text(const QByteArray& originalPath, const QDateTime& deletion);

} // namespace pm::TrashInfo
