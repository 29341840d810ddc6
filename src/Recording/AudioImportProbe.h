#pragma once
// What an import needs to know of a source before it copies or converts it: its sound and
// picture tracks and the creation date written inside it. A plain value read by FFmpeg's
// demuxer; the importing thread.

#include <QDateTime>
#include <QString>
#include <optional>

namespace pm::AudioImport {

struct Probe {
    int audioTracks = 0;
    int videoTracks = 0;   // pictures attached as cover art are not counted
    std::optional<QDateTime> creationDate;

    // Throws Failure::unreadable with the system's or FFmpeg's description when the file can't
    // be read, and FileError::notRegularFile when the path names no regular file.
    static Probe read(const QString& path, const QString& fileName);
};

} // namespace pm::AudioImport
