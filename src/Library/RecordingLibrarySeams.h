#pragma once
// The effects a live library reaches through: listing, relinking, reading durations, tags
// and attributes, the notification centre and the activity log. Production defaults; checks
// replace them. Copied into the library; the file functions run on background threads.

#include "Core/ActivityEntry.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLinks.h"
#include "Recording/RecordingTags.h"

#include <QDateTime>

namespace pm {

class NotificationCenter;

struct RecordingLibrary::Seams {
    std::function<Listing(const QString& folder)> list;
    // Renames companion files that no longer carry their recording's name; the moves made.
    // What it reads of the files goes into `reads`, for the adoption of the same pass.
    std::function<QList<RecordingFiles::Move>(const QString& folder, RecordingLinks::Reads& reads)> relink;
    std::function<std::optional<double>(const QString& path)> readDuration;
    std::function<RecordingLinks::Adoption(const QList<Item>& items, const RecordingLinks::Reads& reads)> adopt;
    std::function<std::optional<RecordingTags::Reading>(const QString& path)> readTags;
    // Rewrites the file's tags (and tries its attributes); throws on failure.
    std::function<void(const RecordingIdentity& identity, const QString& recordingName, const QString& path)> writeTags;
    // 0 or the errno of the failure (ENOTSUP where the file system keeps no user attributes).
    std::function<int(const QString& path, const QString& name, const QByteArray& value)> setAttribute;
    NotificationCenter* notifications = nullptr;
    ActivityLogFunction log;   // the tagging's warnings
    // The clock that ages the temporaries a write cut short left.
    std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc;
    // Told how many items, files or requests each of the library's steps on the main thread
    // went through; none by default.
    std::function<void(qsizetype count)> mainThreadStep;

    static Seams production();
};

} // namespace pm
