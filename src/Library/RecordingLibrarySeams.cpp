/*
 * Binds a live library's effects to the real file, tag and attribute functions. The notification
 * centre is held by plain pointer and not owned; `now` keeps its default clock, and
 * `mainThreadStep` stays empty, which its caller checks for.
 */
#include "Library/RecordingLibrarySeams.h"

#include "Activity/ActivityLog.h"
#include "Core/NotificationCenter.h"
#include "Platform/Xattr.h"

namespace pm {

RecordingLibrary::Seams RecordingLibrary::Seams::production()
{
    Seams seams;
    seams.list = &RecordingLibrary::list;
    seams.relink = &RecordingLinks::relink;
    seams.readDuration = &RecordingLibrary::readDuration;
    seams.adopt = &RecordingLinks::adopt;
    seams.readTags = &RecordingTags::read;
    // Wrapped because `write` takes two more arguments than the seam offers; both are passed
    // empty.
    seams.writeTags = [](const RecordingIdentity& identity, const QString& recordingName, const QString& path) {
        RecordingTags::write(identity, recordingName, path, std::nullopt, {});
    };
    seams.setAttribute = [](const QString& path, const QString& name, const QByteArray& value) {
        return Xattr::set(path, name, value);
    };
    seams.notifications = &NotificationCenter::defaultCenter();
    seams.log = ActivityLog::function(ActivityEntry::Category::recording);
    return seams;
}

} // namespace pm
