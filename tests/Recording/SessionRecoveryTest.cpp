/*
 * Runs session recovery on working folders built to look as a crash, a failed start or a
 * half-failed export leaves them. The fixture gives each test a temporary root with a sessions and
 * a recordings path, writes tone tracks and a record into a session folder, and calls the save, by
 * default with the real export. The tests then check the outcome's kind, the file made from the
 * tracks, and what became of the working folder. That folder may disappear only after a successful
 * save, so the other cases compare its contents before and after.
 */
#include "Recording/SessionRecovery.h"

#include "AudioFixtures.h"
#include "Core/RecordingBaseName.h"
#include "Platform/FileError.h"
#include "Recording/RecordingIdentity.h"
#include "Recording/RecordingSession.h"
#include "Recording/RecordingTags.h"
#include "Recording/SessionRecord.h"
#include "Support/FileSizeLimit.h"
#include "Support/FolderSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace pm;
using OutcomeKind = SessionRecovery::Outcome::Kind;

namespace {

// Local time, matching the default folder name 20250314-093005. The record holds the same instant
// in UTC, and QDateTime compares instants, so the two can be checked against each other.
const QDateTime kCallStart = QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5));

class SessionRecoveryTest : public testing::Test {
protected:
    // Neither folder exists at first: makeSession() creates the sessions folder on the way to its
    // own, and nothing in the fixture creates the recordings folder, so a save has to cope with
    // its absence.
    QString sessions() const { return m_root.filePath(QStringLiteral("Sessions")); }
    QString recordings() const { return m_root.filePath(QStringLiteral("Recordings")); }

    QString makeSession(const QString& name = QStringLiteral("20250314-093005")) const
    {
        const QString folder = QDir(sessions()).filePath(name);
        QDir().mkpath(folder);
        return folder;
    }

    // A track as a crash leaves it: written up to the last flush, never finished, so the
    // data chunk's size is still unknown.
    static void leaveTrack(const QString& folder, const char* name, int channels, double seconds, double frequency)
    {
        AudioFileWriter writer = AudioFileWriter::create(QDir(folder).filePath(QLatin1String(name)),
                                                         {AudioEncoding::Container::caf, 48000, channels, 0, 16});
        // The lengths used here are exact in binary, so the cast drops nothing: 4.5 s gives
        // 216,000 frames and 4.25 s gives 204,000.
        const qint64 frames = qint64(seconds * 48000);
        std::vector<float> samples(size_t(frames * channels));
        // The frame's value is copied to each of its channels, so a stereo track carries the same
        // tone on both sides.
        for (qint64 i = 0; i < frames; ++i)
            std::fill_n(samples.begin() + i * channels, channels, 0.3f * float(std::sin(2 * M_PI * frequency * double(i) / 48000)));
        writer.append(samples.data(), frames);
        writer.flush();
    }

    // A session a crash ended: both tracks and the record the session kept.
    SessionRecord leaveCall(const QString& folder) const
    {
        // The tracks differ in pitch so that each can be found in the mix, and in length so that a
        // test can tell which one sets the end of the recording.
        leaveTrack(folder, RecordingSession::kSystemTrack, 2, 4.5, 440);
        leaveTrack(folder, RecordingSession::kMicrophoneTrack, 1, 4.25, 1000);
        const SessionRecord record{QUuid::createUuid(), kCallStart.toUTC(), QStringLiteral("Zoom meeting"), QUuid::createUuid(),
                                   {{QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org")}}};
        record.write(folder);
        return record;
    }

    // Through the program's own export, unless the check gives another.
    SessionRecovery::Outcome save(const QString& folder, bool keep = false,
                                  RecordingExporter::Export exportRecording = {}) const
    {
        // An empty function selects the real export. A test passes its own to count the calls
        // without producing a file.
        if (!exportRecording)
            exportRecording = [](const auto&... arguments) { return RecordingExporter::exportRecording(arguments...); };
        return SessionRecovery::save(folder, recordings(), keep, QStringLiteral("Recording"), exportRecording);
    }

    QTemporaryDir m_root;
};

TEST_F(SessionRecoveryTest, ASessionACrashLeftIsSavedAsTheRecordingItWouldHaveBeen)
{
    const QString folder = makeSession();
    const SessionRecord record = leaveCall(folder);

    const SessionRecovery::Outcome outcome = save(folder);

    ASSERT_EQ(outcome.kind, OutcomeKind::saved) << outcome.error.toStdString();
    // The name is built from the local start and the record's label, not from the fallback label
    // that save() passes.
    const QString expected = QDir(recordings()).filePath(RecordingBaseName::make(kCallStart, QStringLiteral("Zoom meeting")) + ".m4a");
    ASSERT_TRUE(outcome.output);
    EXPECT_EQ(outcome.output->mixURL, expected);
    EXPECT_TRUE(QFileInfo(expected).fileName().endsWith(" Zoom meeting.m4a"));
    // The end follows the longer track: 4.5 s of system audio against 4.25 s of microphone puts it
    // 4,500 ms after the start.
    EXPECT_EQ(outcome.until, kCallStart.addMSecs(4500));
    ASSERT_EQ(outcome.tracks.size(), 2);
    EXPECT_EQ(outcome.tracks[0].kind, RecordedTrack::Kind::systemAudio);
    EXPECT_EQ(outcome.tracks[0].summary.frameCount, 4.5 * 48000);
    EXPECT_EQ(outcome.tracks[1].summary.frameCount, 4.25 * 48000);
    EXPECT_FALSE(QDir(folder).exists()) << "the raw tracks go once the recording is saved";

    const std::vector<float> mix = test::decoded(expected);
    // The decoded mix is interleaved stereo, so two samples make one frame. The length may differ
    // from the track's by 0.01 s, which is 480 frames at 48 kHz.
    const qint64 frames = qint64(mix.size()) / 2;
    EXPECT_NEAR(double(frames) / 48000, 4.5, 0.01);
    EXPECT_GT(test::toneLevel(mix, 2, 0, 48000, 440, 48000, 96000), 0.1) << "the system audio is in the mix";
    EXPECT_GT(test::toneLevel(mix, 2, 0, 48000, 1000, 48000, 96000), 0.1) << "the microphone is in the mix";
    // The saved file takes the id from the session's record instead of a new one, so the recording
    // can still be matched with the session it came from.
    EXPECT_EQ(RecordingIdentity::read(expected), (RecordingIdentity{record.id, RecordingIdentity::Role::recording()}));
    EXPECT_EQ(RecordingTags::readAttendees(expected), record.attendees);
    EXPECT_TRUE(RecordingTags::readActivity(expected)) << "the microphone activity is detected as on a stop";
}

TEST_F(SessionRecoveryTest, ASessionWithoutItsRecordIsNamedAfterItsFolder)
{
    // The "-2" suffix must not get in the way of reading the start time from the folder name.
    // Without a record that name is the only source for the start, and the label falls back to the
    // "Recording" given by save().
    const QString folder = makeSession(QStringLiteral("20250314-093005-2"));
    leaveTrack(folder, RecordingSession::kMicrophoneTrack, 1, 1, 1000);

    const SessionRecovery::Outcome outcome = save(folder);

    ASSERT_EQ(outcome.kind, OutcomeKind::saved) << outcome.error.toStdString();
    EXPECT_EQ(QFileInfo(outcome.output->mixURL).fileName(), RecordingBaseName::make(kCallStart, "Recording") + ".m4a");
    EXPECT_EQ(outcome.until, kCallStart.addSecs(1));
    const std::optional<RecordingIdentity> identity = RecordingIdentity::read(outcome.output->mixURL);
    ASSERT_TRUE(identity);
    // There is no record to supply an id, so the test can only require that the file carries one
    // that isn't null.
    EXPECT_FALSE(identity->id.isNull());
}

TEST_F(SessionRecoveryTest, ASessionThatCantBeSavedStaysAsItWasAndSaysWhy)
{
    const struct {
        const char* name;
        std::function<void(const QString& recordings)> prepare;
        bool fullDisk;
        QString why;
    } cases[] = {
        {"the recordings folder can't be made",
         [](const QString& recordings) {
             // A plain file is put where the recordings folder should go, so creating the folder
             // fails. The error is then expected to contain the name "Recordings".
             QDir().mkpath(QFileInfo(recordings).path());
             QFile blocker(recordings);
             blocker.open(QIODevice::WriteOnly);
         },
         false, QStringLiteral("Recordings")},
        {"the disk is full", [](const QString&) {}, true, QString::fromLocal8Bit(std::strerror(EFBIG))},
    };
    // Both cases use the same session name and the same root, which is why the root is emptied at
    // the end of each pass.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QString folder = makeSession();
        leaveCall(folder);
        test.prepare(recordings());
        // Taken after the tracks and the record are written and before the save, so any difference
        // found later comes from the save.
        const QHash<QString, QByteArray> before = test::snapshot(folder);

        SessionRecovery::Outcome outcome;
        {
            // A cap on file size stands in for the full disk, which is why the expected text is
            // that of EFBIG. The optional sets the cap only for the case that needs it, and the
            // block lifts it before the checks and the cleanup. The tracks are already written by
            // then, so the 16,384 bytes restrict only what the save writes.
            std::optional<test::FileSizeLimit> limit;
            if (test.fullDisk)
                limit.emplace(16 * 1024);
            outcome = save(folder);
        }

        EXPECT_EQ(outcome.kind, OutcomeKind::kept);
        EXPECT_TRUE(outcome.error.contains(test.why)) << outcome.error.toStdString();
        EXPECT_EQ(outcome.workingDirectory, folder);
        // The end of the call is still reported when saving fails, worked out from the tracks as
        // on success.
        EXPECT_EQ(outcome.until, kCallStart.addMSecs(4500));
        const QHash<QString, QByteArray> after = test::snapshot(folder);
        // The loop goes through the earlier snapshot: whatever was there must still hold the same
        // bytes, and a file that has vanished would compare as empty. Additional files are not
        // ruled out by this check.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << "unchanged: " << it.key().toStdString();
        // A failed export must not leave a partial recording behind. Where the recordings path is
        // a plain file, the list is empty anyway.
        EXPECT_TRUE(QDir(recordings()).entryList({"*.m4a"}, QDir::Files).isEmpty());
        // Without this the blocking file of the first case would still be in place, and the second
        // would fail for the wrong reason.
        m_root.remove();
        ASSERT_TRUE(QDir().mkpath(m_root.path()));
    }
}

TEST_F(SessionRecoveryTest, LeavesAloneWhatHoldsNoAudioOrCantBeRead)
{
    // A folder counts as empty when its tracks hold no frames, whether the file has no bytes at
    // all or was flushed before any samples came. One unreadable track is different: the session
    // is kept with an error, even though the microphone track beside it could be saved alone.
    const struct {
        const char* name;
        std::function<void(const QString& folder)> leave;
        OutcomeKind kind;
    } cases[] = {
        {"an empty folder, as a start that failed leaves it", [](const QString&) {}, OutcomeKind::empty},
        {"tracks made but never written",
         [](const QString& folder) {
             QFile(QDir(folder).filePath("system.caf")).open(QIODevice::WriteOnly);
             AudioFileWriter writer = AudioFileWriter::create(QDir(folder).filePath("microphone.caf"),
                                                              {AudioEncoding::Container::caf, 48000, 1, 0, 16});
             writer.flush();
         },
         OutcomeKind::empty},
        {"a track whose bytes aren't audio beside one that is",
         [](const QString& folder) {
             leaveTrack(folder, RecordingSession::kMicrophoneTrack, 1, 1, 1000);
             QFile garbage(QDir(folder).filePath("system.caf"));
             garbage.open(QIODevice::WriteOnly);
             garbage.write(QByteArray(4096, '\0'));
         },
         OutcomeKind::kept},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The case's name becomes the folder's name, so these folders carry no start time either.
        const QString folder = makeSession(test.name);
        test.leave(folder);
        const QHash<QString, QByteArray> before = test::snapshot(folder);
        int exports = 0;
        // This export only counts its calls. The count must stay at 0, because the decision has to
        // be made from the tracks before any export begins.
        const SessionRecovery::Outcome outcome = save(folder, false, [&](auto&&...) {
            ++exports;
            return RecordingExporter::Output{};
        });
        EXPECT_EQ(outcome.kind, test.kind);
        EXPECT_EQ(exports, 0);
        // Whole snapshots are compared here, so an added file fails the check just as a changed or
        // deleted one does.
        EXPECT_EQ(test::snapshot(folder), before);
        if (test.kind == OutcomeKind::kept) {
            EXPECT_FALSE(outcome.error.isEmpty());
        }
    }
}

TEST_F(SessionRecoveryTest, ASessionWhoseRecordingIsSavedAlreadyIsLeftForTheUser)
{
    // An export that saved the recording but not its separate tracks keeps the working folder.
    const QString folder = makeSession();
    const SessionRecord record = leaveCall(folder);
    int renders = 0;
    // Filled in by hand, since the export needs a summary and the tracks were left without one. It
    // claims 4 s, which is less than the 4.5 s the file holds.
    TrackSummary systemTrack;
    systemTrack.url = QDir(folder).filePath("system.caf");
    systemTrack.frameCount = 4 * 48000;
    systemTrack.sampleRate = 48000;
    const RecordingExporter::Output first = RecordingExporter::exportRecording(
        {{RecordedTrack::Kind::systemAudio, systemTrack}}, folder,
        recordings(), RecordingBaseName::make(record.startDate, record.label), true,
        RecordingIdentity{record.id, RecordingIdentity::Role::recording()}, {},
        [&](const QStringList& inputs, const QString& output, quint32 channels, double rate) {
            // The first render, the mix, is real. The second, for the separate track, fails as on
            // a full disk, which leaves a finished recording, a warning and the working folder.
            if (++renders > 1)
                throw FileError(FileError::Operation::write, output, ENOSPC);
            AudioMixer::render(inputs, output, channels, rate);
        });
    ASSERT_FALSE(first.warnings.isEmpty());
    ASSERT_TRUE(QDir(folder).exists());
    const QHash<QString, QByteArray> before = test::snapshot(folder);

    const SessionRecovery::Outcome outcome = save(folder);

    EXPECT_EQ(outcome.kind, OutcomeKind::alreadySaved);
    EXPECT_EQ(test::snapshot(folder), before);
    // Still a single recording under its first name: the second save neither made a copy nor
    // replaced it with one of another name.
    EXPECT_EQ(QDir(recordings()).entryList({"*.m4a"}, QDir::Files), QStringList{QFileInfo(first.mixURL).fileName()});
}

TEST_F(SessionRecoveryTest, TheWorkingFoldersAreTheSessionsFoldersOwnOldestFirst)
{
    EXPECT_TRUE(SessionRecovery::workingFolders(sessions()).isEmpty()) << "no sessions folder yet";
    // The later session is made first, so a list in order of creation would fail the check.
    const QString later = makeSession("20250314-100000");
    const QString earlier = makeSession("20250314-093005");
    // A plain file and a link to a real session are both passed over. Following the link would
    // offer the same session twice.
    QFile(QDir(sessions()).filePath("notes.txt")).open(QIODevice::WriteOnly);
    QFile::link(earlier, QDir(sessions()).filePath("link"));
    EXPECT_EQ(SessionRecovery::workingFolders(sessions()), (QStringList{earlier, later}));
}

} // namespace
