// The checks of an exported synthetic recording meet the faults they are there to find: a file
// with the wrong identity, a missing activity, a mix that can't be tagged again; and a recording
// exported without its tracks counts as the mix alone.

#include "SelfTests/Synthetic/RecordingChecks.h"

#include "Support/CapturedSelfTestOutput.h"
#include "Support/ImmutableFile.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pm {
namespace {

// Exports the synthetic recording into a folder of its own. The folder has to outlive the use of
// output, whose files lie in it, because QTemporaryDir deletes them when it is destroyed.
struct Exported {
    QTemporaryDir folder;
    // Initialised before the constructor's body runs, which hands it to the export; the tests
    // later check the files against the same value.
    RecordingIdentity identity{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    RecordingExporter::Output output;

    explicit Exported(bool keepTracks)
    {
        const QString session = folder.path() + "/session";
        // The tracks are written into this folder next, so it must exist first.
        QDir().mkpath(session);
        const QList<RecordedTrack> tracks = RecordingChecks::writeTracks(session);
        output = RecordingExporter::exportRecording(tracks, session, folder.path(), "synthetic", keepTracks, identity,
                                                    RecordingChecks::syntheticAttendees());
    }
};

// The anchor keeps out lines that merely mention a failure, such as the summaries with their
// number of failures.
QStringList failures(const QStringList& lines)
{
    return lines.filter(QRegularExpression("^FAIL "));
}

TEST(ExportedRecordingChecks, PassOnTheSyntheticRecordingAndReportAFileWithAnotherIdentity)
{
    Exported exported(true);
    ASSERT_EQ(exported.output.trackURLs.size(), 2);
    {
        // This block ends the first capture before the second starts, so each list holds the lines
        // of its own checks.
        test::CapturedSelfTestOutput output;
        EXPECT_EQ(RecordingChecks::checkTags(exported.output, exported.identity), 0);
        EXPECT_EQ(RecordingChecks::checkMicrophoneActivity(exported.output, exported.identity), 0);
        EXPECT_EQ(RecordingChecks::checkAttendees(exported.output, exported.identity), 0);
        // Stops the test here when a line is missing, since the entries are read by index below.
        ASSERT_EQ(output.lines().size(), 3) << output.lines().join('\n').toStdString();
        EXPECT_EQ(output.lines()[0], "Tags: 3/3 files tagged");
        EXPECT_EQ(output.lines()[1], "Microphone activity: passed (" + RecordingChecks::describe(exported.output.activity) + ")");
        // No value means no mismatch: the activity found in the tracks fits the stretches from 1.0
        // to 2.0 and from 3.0 to 3.2.
        EXPECT_EQ(RecordingChecks::mismatch(*exported.output.activity, {{1.0, 2.0}, {3.0, 3.2}}), std::nullopt);
        EXPECT_EQ(output.lines()[2], "Attendees: passed");
    }
    const QString microphone = exported.output.trackURLs.filter("Microphone").value(0);
    // The id stays right and the role alone is wrong: the microphone's track now claims to be the
    // recording. The check must notice that too, which leaves 2 of 3 files tagged.
    ASSERT_TRUE(RecordingIdentity::write({exported.identity.id, RecordingIdentity::Role::recording()}, microphone));
    test::CapturedSelfTestOutput output;
    EXPECT_EQ(RecordingChecks::checkTags(exported.output, exported.identity), 1);
    EXPECT_EQ(output.lines(), QStringList({"FAIL tags: synthetic - Microphone.m4a: extended attributes",
                                           "Tags: 2/3 files tagged"}));
}

TEST(ExportedRecordingChecks, ARecordingWithoutKeptTracksIsTheMixAlone)
{
    Exported exported(false);
    test::CapturedSelfTestOutput output;
    EXPECT_EQ(RecordingChecks::checkTags(exported.output, exported.identity), 0);
    EXPECT_EQ(RecordingChecks::checkAttendees(exported.output, exported.identity), 0);
    // With the tracks dropped the mix is the one file to look at, so the count is 1/1 and not 1/3.
    EXPECT_EQ(output.lines(), QStringList({"Tags: 1/1 files tagged", "Attendees: passed"}));
}

TEST(ExportedRecordingChecks, AnExportWithoutAnActivityEndsThatCheckAtOnce)
{
    Exported exported(true);
    // Removed from the result after a complete export, so the activity is the one thing missing.
    exported.output.activity.reset();
    test::CapturedSelfTestOutput output;
    EXPECT_EQ(RecordingChecks::checkMicrophoneActivity(exported.output, exported.identity), 1);
    // A single line: without an activity there is nothing more to compare, and no summary follows.
    EXPECT_EQ(output.lines(), QStringList{"FAIL microphone activity: none told from the tracks"});
}

TEST(ExportedRecordingChecks, AMixThatCantBeTaggedAgainIsReportedOnceInEachCheck)
{
    Exported exported(true);
    // Declared after exported and so destroyed before it. A file can't be deleted while it is
    // immutable, so the order matters for clearing the folder.
    test::ImmutableFile immutable(exported.output.mixURL);
    // Setting the attribute needs a file system that has it and the right privileges, so the test
    // is skipped where either is lacking.
    if (!immutable.isSet())
        GTEST_SKIP() << "the file system's immutable attribute can't be set here";
    test::CapturedSelfTestOutput output;
    EXPECT_EQ(RecordingChecks::checkMicrophoneActivity(exported.output, exported.identity), 1);
    EXPECT_EQ(RecordingChecks::checkAttendees(exported.output, exported.identity), 1);
    const QStringList failed = failures(output.lines());
    ASSERT_EQ(failed.size(), 2) << output.lines().join('\n').toStdString();
    EXPECT_TRUE(failed[0].startsWith("FAIL microphone activity: tagging again failed: ")) << failed[0].toStdString();
    EXPECT_TRUE(failed[1].startsWith("FAIL attendees: tagging again failed: ")) << failed[1].toStdString();
    // When tagging fails, the tags aren't reported as lost on top of it, or one cause would give
    // two failures.
    EXPECT_TRUE(output.lines().filter("lost by tagging again").isEmpty());
    // Each check prints its failure and then its summary, so the summaries are entries 1 and 3.
    // The value call gives an empty text for a missing entry, which fails the comparison without
    // ending the test.
    EXPECT_EQ(output.lines().value(1),
              "Microphone activity: 1 failure(s) (" + RecordingChecks::describe(exported.output.activity) + ")");
    EXPECT_EQ(output.lines().value(3), "Attendees: 1 failure(s)");
}

} // namespace
} // namespace pm
