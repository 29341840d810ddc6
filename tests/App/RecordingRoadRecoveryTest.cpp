/*
 * Checks what the road does with recordings a crash left in the sessions folder. The helpers build
 * such a folder on disk, an unfinished track beside its session record, and each test then starts
 * the model or asks the road to look for interrupted recordings. The look runs alongside the main
 * thread, so the tests wait for a warning or an activity entry before they read the noted exports.
 * Between them they cover a save that works, one that fails, a start under way, a recording in
 * progress and a sessions folder another copy may be using.
 */
#include "RecordingRoadRig.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Platform/FileError.h"
#include "Recording/SessionRecord.h"
#include "Support/FolderSnapshot.h"
#include "Support/QtPrinters.h"

#include <QHash>
#include <QScopeGuard>
#include <atomic>
#include <thread>
#include <cerrno>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Level = ActivityEntry::Level;
using test::RecordingRoadRig;
using test::warningTexts;

// Four seconds of a microphone track as a crash leaves it: never finished.
void leaveTrack(const QString& folder)
{
    AudioFileWriter writer = AudioFileWriter::create(QDir(folder).filePath(QStringLiteral("microphone.caf")),
                                                     {AudioEncoding::Container::caf, 48000, 1, 0, 16});
    // The same 4 * 48000 serves as vector size and frame count, as this track has one sample per
    // frame: 192000 frames at 48000 a second are the four seconds.
    const std::vector<float> samples(4 * 48000, 0.25f);
    writer.append(samples.data(), 4 * 48000);
    // Flushing puts the audio in the file without an explicit finish, so whoever reads the track
    // later has to cope with that.
    writer.flush();
}

// A call a crash ended at 10:15:04 after four seconds: its track and what the session kept
// about itself.
SessionRecord leaveCall(const QString& sessions)
{
    const QString folder = QDir(sessions).filePath(QStringLiteral("20250304-101500"));
    // The folder has to exist before the track and the record are written into it.
    QDir().mkpath(folder);
    leaveTrack(folder);
    // The start is given in local time and kept in UTC. The names expected below say 10.15 in
    // local time, so they hold in whatever time zone the tests run.
    const SessionRecord record{QUuid::createUuid(), QDateTime(QDate(2025, 3, 4), QTime(10, 15, 0)).toUTC(),
                               QStringLiteral("Zoom meeting"), std::nullopt, {{QStringLiteral("Ada"), std::nullopt}}};
    record.write(folder);
    return record;
}

// Goes through a whole recovery: the model's start finds the folder, exports its track under a
// name made from the record, and tells the result as a warning and as an activity entry. A second
// look must then stay silent.
TEST(RecordingRoadRecovery, TheStartSavesWhatACrashLeftAndSaysItOnce)
{
    RecordingRoadRig rig;
    rig.model->settings().setKeepSeparateTracks(true);
    const SessionRecord record = leaveCall(rig.sessionsDirectory);
    // Keeps the rig's own outcome, which writes the mix, so the replacement below can still call
    // it.
    const auto exportAndRemove = rig.exportOutcome;
    rig.exportOutcome = [&](const QString& folder, const QString& baseName) {
        // The scripted export leaves the working folder alone, and the second look would find it
        // again. The rig notes a call before it asks for the outcome, so the last export is the
        // one being run.
        QDir(rig.exports.last().workingDirectory).removeRecursively();
        return exportAndRemove(folder, baseName);
    };

    rig.model->start();
    ASSERT_TRUE(test::spinUntil([&] { return !rig.model->warnings().isEmpty(); }));

    const QString mix = QDir(rig.model->settings().outputFolder()).filePath("2025-03-04 10.15 Zoom meeting.m4a");
    // The end is worked out from the audio: 10:15:00 plus 192000 / 48000 = 4 seconds gives
    // 10:15:04.
    const QString told = "A recording was interrupted: what was recorded until 10:15:04 is saved as “2025-03-04 10.15 Zoom meeting”.";
    EXPECT_EQ(warningTexts(rig.model->warnings()), QStringList{told});
    EXPECT_TRUE(rig.model->isPanelVisible());
    EXPECT_EQ(rig.recordingsChanges(), 1);
    ASSERT_EQ(rig.exports.size(), 1);
    const RecordingRoadRig::ExportCall& call = rig.exports[0];
    EXPECT_EQ(call.baseName, "2025-03-04 10.15 Zoom meeting");
    EXPECT_EQ(call.folder, rig.model->settings().outputFolder());
    EXPECT_TRUE(call.keepSeparateTracks);
    // The export gets the identity from the session record, so the saved file keeps the id the
    // recording had before the crash.
    EXPECT_EQ(call.identity, (RecordingIdentity{record.id, RecordingIdentity::Role::recording()}));
    EXPECT_EQ(call.attendees, record.attendees);
    ASSERT_EQ(call.tracks.size(), 1);
    EXPECT_EQ(call.tracks[0].kind, RecordedTrack::Kind::microphone);
    EXPECT_EQ(call.tracks[0].summary.frameCount, 4 * 48000);
    // The model's start may note other entries too, so the one wanted is looked up by its
    // sentence.
    const auto entry = std::find_if(rig.entries.cbegin(), rig.entries.cend(),
                                    [&](const ActivityEntry& e) { return e.message == told; });
    ASSERT_NE(entry, rig.entries.cend());
    EXPECT_EQ(entry->level, Level::warning);
    EXPECT_EQ(entry->category, ActivityEntry::Category::recording);
    EXPECT_EQ(entry->details, mix);

    // The next start finds nothing left to save.
    const qsizetype entries = rig.entries.size();
    // With the old warning cleared, a warning seen from here on can only be a new one.
    rig.states.recorder.setWarnings({});
    rig.road->saveInterruptedRecordings();
    // That nothing happens can only be seen by waiting, so this wait is meant to run out.
    EXPECT_FALSE(test::spinUntil([&] { return !rig.model->warnings().isEmpty(); }, 300));
    EXPECT_EQ(rig.exports.size(), 1);
    EXPECT_EQ(rig.entries.size(), entries);
}

// Holds a start at its most delicate moment, when its folder has a track but the start hasn't
// ended, and runs the look just then. The crashed folder must be exported and the new one left in
// place.
TEST(RecordingRoadRecovery, AStartsWorkingFolderIsNeverTakenForAnInterruptedRecording)
{
    RecordingRoadRig rig;
    leaveCall(rig.sessionsDirectory);
    const QString crashed = QDir(rig.sessionsDirectory).filePath(QStringLiteral("20250304-101500"));
    // The start's folder already holds a track when the recordings left behind are looked for.
    std::atomic<bool> made = false;
    // Atomic, like the flag above, because the worker making the folder and the main thread share
    // them.
    std::atomic<bool> release = false;
    rig.afterWorkingFolder = [&](const QString& folder) {
        leaveTrack(folder);
        made = true;
        while (!release)
            std::this_thread::yield();
    };
    // A failed assertion returns early. Without this guard the worker would go on spinning in the
    // hook while the rig is torn down.
    const auto released = qScopeGuard([&] { release = true; });
    // The rig's own start() would wait for the start to end, which can't happen while the hook
    // holds it.
    rig.road->startRecording(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return made.load(); }));

    // Has to come before the release, or the start could be over before the look begins.
    rig.road->saveInterruptedRecordings();
    release = true;
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->state().kind == AppModel::RecorderState::Kind::recording; }));
    // The look has ended once it told what it saved.
    ASSERT_TRUE(test::spinUntil([&] {
        return std::any_of(rig.entries.cbegin(), rig.entries.cend(),
                           [](const ActivityEntry& entry) { return entry.message.startsWith("A recording was interrupted"); });
    }));

    ASSERT_EQ(rig.exports.size(), 1);
    EXPECT_EQ(rig.exports[0].workingDirectory, crashed);
    ASSERT_TRUE(rig.road->session());
    EXPECT_NE(rig.road->session()->directory(), crashed);
    EXPECT_TRUE(QFileInfo::exists(rig.road->session()->directory() + "/microphone.caf"));
}

// The export fails with a full disk. The tracks are then the only copy, so the folder must be byte
// for byte what it was.
TEST(RecordingRoadRecovery, ARecordingThatCantBeSavedStaysWhereItIsAndTheWarningNamesIt)
{
    RecordingRoadRig rig;
    leaveCall(rig.sessionsDirectory);
    const QString folder = QDir(rig.sessionsDirectory).filePath("20250304-101500");
    const QHash<QString, QByteArray> before = test::snapshot(folder);
    rig.exportOutcome = [](const QString& recordings, const QString&) -> RecordingExporter::Output {
        throw FileError(FileError::Operation::write, recordings, ENOSPC);
    };

    rig.model->start();
    ASSERT_TRUE(test::spinUntil([&] { return !rig.model->warnings().isEmpty(); }));

    // Built from the same operation, path and code as the error thrown above, so the check doesn't
    // depend on the system's wording for ENOSPC.
    const QString why = FileError(FileError::Operation::write, rig.model->settings().outputFolder(), ENOSPC).localizedDescription();
    const QString told = "A recording was interrupted and couldn't be saved, so its raw tracks stay in " + folder + ": " + why;
    EXPECT_EQ(warningTexts(rig.model->warnings()), QStringList{told});
    EXPECT_EQ(test::snapshot(folder), before);
    EXPECT_EQ(rig.recordingsChanges(), 0);
    ASSERT_FALSE(rig.entries.isEmpty());
    EXPECT_EQ(rig.entries.last().message, told);
    EXPECT_EQ(rig.entries.last().level, Level::error);
}

// Without ownership of the sessions folder a recording in progress elsewhere can look just like a
// crashed one, so neither the model's start nor a direct call may export, warn or change a file.
TEST(RecordingRoadRecovery, NothingIsTouchedWhileAnotherCopyMayBeRecording)
{
    RecordingRoadRig rig;
    rig.ownsSessions = false;
    leaveCall(rig.sessionsDirectory);
    const QHash<QString, QByteArray> before = test::snapshot(rig.sessionsDirectory);

    rig.model->start();
    rig.road->saveInterruptedRecordings();
    EXPECT_FALSE(test::spinUntil([&] { return !rig.exports.isEmpty() || !rig.model->warnings().isEmpty(); }, 300));
    EXPECT_EQ(test::snapshot(rig.sessionsDirectory), before);
    EXPECT_FALSE(rig.model->isPanelVisible());
}

TEST(RecordingRoadRecovery, AWarningOfTheRecordingInProgressStays)
{
    RecordingRoadRig rig;
    // Refusing the microphone before the start gives the recording a warning of its own to keep.
    rig.microphoneGranted = false;
    rig.start();
    ASSERT_EQ(rig.model->state().kind, AppModel::RecorderState::Kind::recording);
    const QStringList recording = warningTexts(rig.model->warnings());
    ASSERT_FALSE(recording.isEmpty());
    // The session of this run is in the sessions folder too, with audio of its own by now;
    // only the one left before is saved.
    leaveTrack(rig.road->session()->directory());
    leaveCall(rig.sessionsDirectory);

    rig.road->saveInterruptedRecordings();
    ASSERT_TRUE(test::spinUntil([&] { return rig.model->warnings().size() > recording.size(); }));
    // The earlier warnings must still come first and in their order, with the recovery's warning
    // after them.
    EXPECT_EQ(warningTexts(rig.model->warnings()).mid(0, recording.size()), recording);
    ASSERT_EQ(rig.exports.size(), 1);
    EXPECT_TRUE(rig.exports[0].workingDirectory.endsWith("/20250304-101500"));
    EXPECT_TRUE(QDir(rig.road->session()->directory()).exists());
}

} // namespace
} // namespace pm
