// The built program's "--synthetic" suite: its lines in order when everything passes, and when
// the temporary folder can't hold the checks' folders.

#include "Support/ProgramCopy.h"
#include "Support/SelfTestRun.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Finished = test::SelfTestRun;

// Runs the built program in a temporary home and compares its printed lines, exit status and
// folders with what the suite should leave. One test lets everything succeed and matches line by
// line against patterns. The other points the temporary folder at a plain file and expects the
// checks that need no folder to pass still.
Finished runSynthetic(const QProcessEnvironment& environment)
{
    return test::runSelfTest(environment, {"--synthetic"});
}

// Capital hexadecimal digits are required, so a UUID in small letters doesn't match.
const QString kUUID = "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}";

TEST(SyntheticProgram, PrintsEveryCheckPassedAndWhereTheRecordingIs)
{
    test::Home home;
    // The home's path goes into a regular expression, so its dots and other special characters
    // must be escaped to stand for themselves.
    const QString folder = QRegularExpression::escape(home.path("tmp")) + "/Parleyminder-synthetic-" + kUUID;
    const QStringList patterns{
        "Tab recognition: 7/7 passed",
        "Calendar matching: 24/24 passed",
        "Transcript format: passed",
        "Transcript edits: 56/56 passed",
        "Text replacement: 11/11 passed",
        "Subtitles: 9/9 passed",
        "Activity detection: 18/18 passed",
        "Microphone switch: passed",
        "Microphone: 300 buffers, 3\\.200 s, peak 0\\.5",
        "System Audio: 164 buffers, 3\\.002 s, peak 0\\.[0-9]+",
        "Mixed file: " + folder + "/synthetic\\.m4a",
        "Track file: " + folder + "/synthetic - Microphone\\.m4a",
        "Track file: " + folder + "/synthetic - System Audio\\.m4a",
        "Tags: 3/3 files tagged",
        "Microphone activity: passed \\(\\[1\\.0[0-6]?\\d*, 2\\.0[0-6]?\\d*\\] \\[(2\\.9[4-9]|3\\.0[0-6]?)\\d*, 3\\.2\\d*\\]\\)",
        "Attendees: passed",
    };
    const Finished finished = runSynthetic(home.environment());
    EXPECT_EQ(finished.status, 0) << finished.lines.join('\n').toStdString();
    // The loop below reads both lists by the same index, so a differing count has to end the test
    // here.
    ASSERT_EQ(finished.lines.size(), patterns.size()) << finished.lines.join('\n').toStdString();
    for (qsizetype i = 0; i < patterns.size(); ++i)
        EXPECT_TRUE(QRegularExpression("^" + patterns[i] + "$").match(finished.lines[i]).hasMatch())
            << finished.lines[i].toStdString() << " against " << patterns[i].toStdString();
    // Each check's folder is new, private and left in place.
    const QStringList folders = QDir(home.path("tmp")).entryList({"Parleyminder-*"}, QDir::Dirs);
    // The pattern wants hexadecimal digits straight after "synthetic-", so the switch check's
    // folder isn't counted here and gets its own line below.
    EXPECT_EQ(folders.filter(QRegularExpression("^Parleyminder-synthetic-" + kUUID + "$")).size(), 1) << folders.join(' ').toStdString();
    EXPECT_EQ(folders.filter(QRegularExpression("^Parleyminder-synthetic-switch-" + kUUID + "$")).size(), 1);
    // In Qt's permission bits the last two hexadecimal digits belong to the group and to others.
    // Mode 0700 leaves both at zero, while a folder readable by the group would leave 0x0040.
    for (const QString& name : folders)
        EXPECT_EQ(QFileInfo(home.path("tmp") + "/" + name).permissions() & 0x0077, 0) << name.toStdString();
}

TEST(SyntheticProgram, ATemporaryFolderThatIsAFileFailsTheFileChecksAlone)
{
    test::Home home;
    QProcessEnvironment environment = home.environment();
    const QString file = home.path("tmp/not-a-folder");
    QFile(file).open(QIODevice::WriteOnly);
    // A folder can't be made below a plain file, so the system refuses with an error that the
    // program has to report.
    environment.insert("TMPDIR", file);
    const Finished finished = runSynthetic(environment);
    EXPECT_EQ(finished.status, 1);
    const QString all = finished.lines.join('\n');
    ASSERT_EQ(finished.lines.size(), 10) << all.toStdString();
    EXPECT_EQ(finished.lines.mid(0, 6),
              QStringList({"Tab recognition: 7/7 passed", "Calendar matching: 24/24 passed", "Transcript format: passed",
                           "Transcript edits: 56/56 passed", "Text replacement: 11/11 passed", "Subtitles: 9/9 passed"}));
    EXPECT_EQ(finished.lines[6], "Activity detection: 18/18 passed");
    // Both checks report the system's refusal to make their folder, and nothing else.
    const QString refusal = finished.lines[9].mid(QStringLiteral("error: ").size());
    EXPECT_TRUE(finished.lines[9].startsWith("error: ") && refusal.contains("File exists")) << all.toStdString();
    // The text after "error: " in the last line must return here word for word, whatever else the
    // system's message contains.
    EXPECT_EQ(finished.lines[7], "FAIL microphone switch: " + refusal);
    EXPECT_EQ(finished.lines[8], "Microphone switch: 1 failure(s)");
}

} // namespace
} // namespace pm
