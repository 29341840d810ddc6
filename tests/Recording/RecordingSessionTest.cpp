/*
 * Checks what a session does around the actual recording: it makes its folder, refuses to start
 * without sources and keeps a record that can be read back later. The audio graph is never started
 * and the clock stands still, so no sound hardware is needed and the folder names can be
 * predicted.
 */
#include "Recording/RecordingSession.h"

#include "AudioSystem/AudioHardware.h"
#include "Platform/FileError.h"
#include "Platform/PipeWire/AudioGraph.h"
#include "Recording/SessionError.h"
#include "Recording/SessionRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

namespace {

class RecordingSessionTest : public testing::Test {
protected:
    // The fixture doesn't create this folder, so a session has to make the missing parents along
    // with its own folder.
    QString parent() const { return m_folder.filePath(QStringLiteral("Parleyminder/Sessions")); }

    QTemporaryDir m_folder;
    AudioGraph m_graph;   // never started: nothing in it
    // Members are built in the order of their declaration, so m_graph has to stay above this line,
    // which passes it on.
    AudioHardware m_hardware{m_graph, {}};
    ManualClock m_clock{QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5), Qt::LocalTime)};
};

TEST_F(RecordingSessionTest, EachSessionGetsAFolderOfItsOwnNamedForItsLocalStartTime)
{
    RecordingSession first(parent(), QStringLiteral("Call"), std::nullopt, m_hardware, m_clock);
    EXPECT_EQ(first.directory(), parent() + QStringLiteral("/20250314-093005"));
    EXPECT_TRUE(QDir(first.directory()).exists());
    EXPECT_EQ(first.startDate(), m_clock.now());
    // This file marks the first folder: if a later session reused or emptied the folder, the
    // checks below would see it.
    QFile kept(first.directory() + QStringLiteral("/system.caf"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("first");
    kept.close();

    // The same second again (a clock set back, a folder kept after a failed export).
    RecordingSession second(parent(), QStringLiteral("Call"), std::nullopt, m_hardware, m_clock);
    RecordingSession third(parent(), QStringLiteral("Call"), std::nullopt, m_hardware, m_clock);
    // The first folder has no suffix, so counting starts at 2.
    EXPECT_EQ(second.directory(), parent() + QStringLiteral("/20250314-093005-2"));
    EXPECT_EQ(third.directory(), parent() + QStringLiteral("/20250314-093005-3"));
    EXPECT_TRUE(QDir(second.directory()).entryList({"*.caf"}).isEmpty());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("first"));
    EXPECT_NE(first.id(), second.id());
}

TEST_F(RecordingSessionTest, AFolderThatCantBeMadeIsTheFileSystemsError)
{
    // A plain file in the middle of the path makes the folder impossible to create whatever rights
    // the user has, which a folder without write permission would not do for root.
    QFile blocker(m_folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(RecordingSession(m_folder.filePath(QStringLiteral("file/Sessions")), QStringLiteral("Call"),
                                  std::nullopt, m_hardware, m_clock),
                 FileError);
}

TEST_F(RecordingSessionTest, NothingGivenIsNothingToRecord)
{
    const QUuid meeting = QUuid::createUuid();
    RecordingSession session(parent(), QStringLiteral("Call"), meeting, m_hardware, m_clock);
    EXPECT_EQ(session.meetingID(), meeting);
    // The exception is caught by hand because its kind and its text are checked as well, not only
    // its type.
    try {
        session.start(std::nullopt, std::nullopt);
        ADD_FAILURE() << "started";
    } catch (const SessionError& error) {
        EXPECT_EQ(error.kind(), SessionError::Kind::nothingToRecord);
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("Nothing could be recorded.\n"));
    }
    // After a failed start, stop still has to be callable and to return an empty result, with both
    // levels at 0.
    EXPECT_TRUE(session.stop().isEmpty());
    const RecordingSession::Levels levels = session.takeLevels();
    EXPECT_EQ(levels.microphone, 0);
    EXPECT_EQ(levels.system, 0);
}

TEST_F(RecordingSessionTest, AMicrophoneSwitchBeforeTheStartDoesNothing)
{
    RecordingSession session(parent(), QStringLiteral("Call"), std::nullopt, m_hardware, m_clock);
    // The switch must neither throw nor remember the device, and it must not open an audio file.
    EXPECT_NO_THROW(session.switchMicrophone(AudioDevice{42, QStringLiteral("mic"), QStringLiteral("Mic")}));
    EXPECT_FALSE(session.microphone().has_value());
    EXPECT_TRUE(QDir(session.directory()).entryList({"*.caf"}).isEmpty());
}

TEST_F(RecordingSessionTest, KeepsWhatALaterStartNeedsToSaveItInItsFolder)
{
    const QUuid meeting = QUuid::createUuid();
    RecordingSession session(parent(), QStringLiteral("Zoom meeting"), meeting, m_hardware, m_clock);
    // The record holds the start time in UTC, while the clock and the folder name use local time.
    SessionRecord expected{session.id(), m_clock.now().toUTC(), QStringLiteral("Zoom meeting"), meeting, {}};
    // The wait comes before each read, since the test could otherwise look at the folder before
    // the latest record is in it.
    session.waitUntilRecordKept();
    EXPECT_EQ(SessionRecord::read(session.directory()), expected);

    const QList<CalendarEvent::Attendee> attendees{{QStringLiteral("Ada"), QStringLiteral("ada@example.org")}};
    // Both changes must reach the record, while id, start time and meeting stay as they were. One
    // wait after the second change covers them both.
    session.setAttendees(attendees);
    session.setLabel(QStringLiteral("Weekly sync"));
    expected.attendees = attendees;
    expected.label = QStringLiteral("Weekly sync");
    session.waitUntilRecordKept();
    EXPECT_EQ(SessionRecord::read(session.directory()), expected);
}

} // namespace
