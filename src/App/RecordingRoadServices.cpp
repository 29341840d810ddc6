/*
 * Supplies the road's outside dependencies in two steps. standard() sets those that reach the
 * running program, and completed() fills the empty ones that have a default of the recording code
 * itself. The small helpers below them choose between a given object and the shared one at each
 * call, so a null pointer stays a valid setting throughout.
 */
#include "App/RecordingRoadServices.h"

#include "Activity/ActivityLog.h"
#include "App/FileManager.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/Permissions.h"
#include "Core/AppInfo.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/Clock.h"
#include "Foundation/DurationText.h"
#include "Platform/SingleInstance.h"

namespace pm {

RecordingRoadServices RecordingRoadServices::standard()
{
    RecordingRoadServices services;
    // Stores the function, not its result, so the folder is asked for at each use.
    services.sessionsDirectory = AppInfo::sessionsDirectory;
    // Found on the main thread and taken along: the worker that asks never waits for the main thread.
    AudioGraph& graph = AudioHardware::shared().graph();
    // The closure keeps a reference to the graph, which must therefore outlive every copy of these
    // services.
    services.requestMicrophone = [&graph] { return Permissions::requestMicrophone(graph); };
    services.microphoneAuthorized = [] { return Permissions::microphone() == Permissions::Status::authorized; };
    services.record = [](const ActivityEntry& entry) { ActivityLog::shared().record(entry); };
    services.showItems = FileManager::showItems;
    services.openFolder = FileManager::openFolder;
    services.ownsSessions = [] { return SingleInstance::shared().isHeld(); };
    return services;
}

// Works on a copy and replaces only empty members, so whatever the caller set wins. Members
// without a default here, such as sessionsDirectory, requestMicrophone, showItems and
// ownsSessions, stay empty if they were; calling an empty std::function throws, so their users
// need to test them or be sure they are set.
RecordingRoadServices RecordingRoadServices::completed(QObject* owner) const
{
    RecordingRoadServices services = *this;
    if (!services.startSession)
        services.startSession = [](RecordingSession& session, const std::optional<AudioDevice>& microphone,
                                   const SystemAudioTap::Target& systemAudio) {
            session.start(microphone, systemAudio);
        };
    if (!services.makeWorkingFolder)
        services.makeWorkingFolder = RecordingSession::makeWorkingFolder;
    if (!services.switchMicrophone)
        services.switchMicrophone = [](RecordingSession& session, const AudioDevice& device) {
            session.switchMicrophone(device);
        };
    if (!services.exportRecording)
        services.exportRecording = [](const QList<RecordedTrack>& tracks, const QString& workingDirectory,
                                      const QString& folder, const QString& baseName, bool keepSeparateTracks,
                                      const std::optional<RecordingIdentity>& identity,
                                      const QList<CalendarEvent::Attendee>& attendees) {
            return RecordingExporter::exportRecording(tracks, workingDirectory, folder, baseName,
                                                      keepSeparateTracks, identity, attendees);
        };
    // The only default that depends on the owner: a copy of the result must not be used for
    // countdowns once that object is gone.
    if (!services.countdowns)
        services.countdowns = Countdowns::timers(owner);
    if (!services.trash)
        services.trash = RecordingFiles::systemTrash;
    if (!services.renameFiles)
        services.renameFiles = [](const RecordingLibrary::Item& item, const RecordingFiles::Renaming& plan) {
            RecordingFiles::rename(item, plan, RecordingFiles::TitleLines::transcript);
        };
    return services;
}

AudioHardware& RecordingRoadServices::hardwareInUse() const
{
    return hardware ? *hardware : AudioHardware::shared();
}

const Clock& RecordingRoadServices::clockInUse() const
{
    return clock ? *clock : Clock::system();
}

// Counts whole seconds on the clock in use, so a replaced clock governs the text too: a start at
// 10:00:00 read at 11:02:05 passes 3725 on. The number is negative if the clock now stands before
// the start.
QString RecordingRoadServices::elapsedSince(const QDateTime& start) const
{
    return DurationText::hoursMinutesSeconds(start.secsTo(clockInUse().now()));
}

void RecordingRoadServices::log(ActivityEntry::Level level, const QString& message,
                                const std::optional<QString>& details) const
{
    // Without a record function the entry is dropped silently, so callers can log without testing
    // for one.
    if (record)
        record(ActivityEntry::make(level, ActivityEntry::Category::recording, message, details));
}

void RecordingRoadServices::postRecordingsDidChange() const
{
    NotificationCenter& center = notifications ? *notifications : NotificationCenter::defaultCenter();
    center.post(QLatin1String(Notifications::recordingsDidChange));
}

} // namespace pm
