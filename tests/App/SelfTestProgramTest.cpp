// The built program's self-check mode: the usage line, the order of the suite flags, a suite not
// part of this build, and the activity suite run whole, each over folders of its own.

#include "App/SelfTest.h"
#include "Support/ProgramCopy.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace pm {
namespace {

// What is left of a finished run. The status keeps its -1 when the program crashed, so a crash
// can't pass for one of the exit codes expected below.
struct Finished {
    int status = -1;
    QString output;
};

// Runs the built program to its end within the environment of the given home, so its data and
// temporary folders are the test's own and not those of the user who runs the tests.
Finished runProgram(const test::Home& home, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(home.environment());
    process.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), arguments);
    // The whole activity suite under the sanitizers on a loaded machine: a guard against a hang.
    process.waitForFinished(10 * test::kPatienceMs);
    Finished finished;
    // Only the standard output is read. What the program writes to standard error stays out of the
    // exact comparisons.
    finished.output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() == QProcess::NormalExit)
        finished.status = process.exitCode();
    return finished;
}

TEST(SelfTestProgram, ChoosesTheFirstSuiteFlagOrPrintsTheUsage)
{
    // Without a known suite flag the usage is printed with status 2; unknown options and a flag in
    // other case count as none. A suite that isn't built in gives status 1. The last two cases
    // show that --models ahead of --edits doesn't change the answer, and that --self-test needn't
    // come first.
    const struct {
        QStringList arguments;
        int status;
        QString output;
    } cases[] = {
        {{"--self-test"}, 2, SelfTest::usage() + "\n"},
        {{"--self-test", "--verbose", "--seconds", "3"}, 2, SelfTest::usage() + "\n"},
        {{"--self-test", "--Synthetic"}, 2, SelfTest::usage() + "\n"},
        {{"--self-test", "--models", "--edits"}, 1, "--edits: this suite isn't part of this build\n"},
        {{"--capture", "--self-test", "--edits"}, 1, "--edits: this suite isn't part of this build\n"},
    };
    for (const auto& test : cases) {
        test::Home home;
        // A data folder under the former name is laid out before the run: the self-check has to
        // leave it where it is and make none under the present name.
        QDir().mkpath(home.path("data/Murmurcastle/Sessions"));
        const Finished finished = runProgram(home, test.arguments);
        EXPECT_EQ(finished.status, test.status) << test.arguments.join(' ').toStdString();
        EXPECT_EQ(finished.output, test.output) << test.arguments.join(' ').toStdString();
        EXPECT_TRUE(QDir(home.path("data/Murmurcastle/Sessions")).exists()) << "no folder of the former name moves";
        EXPECT_FALSE(QDir(home.path("data/Parleyminder")).exists());
    }
}

TEST(SelfTestProgram, TheActivitySuitePassesAndLeavesNoFolder)
{
    test::Home home;
    const Finished finished = runProgram(home, {"--self-test", "--telemetry", "--activity"});
    EXPECT_EQ(finished.status, 0) << finished.output.toStdString();
    const QStringList lines = finished.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("Activity log checks in " + home.path("tmp") + "/Parleyminder-activity-"))
        << lines.first().toStdString();
    EXPECT_EQ(lines.last(), "Activity log checks: all passed");
    const QStringList titles = {"File dates", "Store round trip", "Rotation", "Reading back the most recent entries",
                                "Damaged lines", "Recording from several threads", "Capacity", "Clear",
                                "History after the clock was set back", "Unified log", "Filter and search",
                                "Days and copied text", "View model", "Symbols"};
    QStringList results;
    // Leaves out the heading and the closing summary. Of the lines between them, the indented ones
    // are notes and the others are results.
    for (const QString& line : lines.mid(1, lines.size() - 2)) {
        if (!line.startsWith("  "))
            results.append(line);
    }
    QStringList passed;
    for (const QString& title : titles)
        passed.append(title + ": passed");
    // Comparing the whole lists also catches a section that is missing, added or out of order.
    EXPECT_EQ(results, passed) << finished.output.toStdString();
    EXPECT_TRUE(lines.filter("FAIL").isEmpty()) << finished.output.toStdString();
    // Each section's notes come right before its result line.
    const QStringList noted = {"File dates", "Store round trip", "Rotation", "Reading back the most recent entries",
                               "Recording from several threads", "Filter and search"};
    for (const QString& title : noted) {
        const qsizetype result = lines.indexOf(title + ": passed");
        // indexOf gives -1 for a missing result, and the line before it is read next, so the index
        // has to be above 0.
        ASSERT_GT(result, 0) << title.toStdString();
        EXPECT_TRUE(lines.at(result - 1).startsWith("  ")) << title.toStdString();
    }
    // The home still exists here, so an empty list means the suite removed its own folder. Hidden
    // entries are counted too.
    EXPECT_TRUE(QDir(home.path("tmp")).entryList({"Parleyminder-activity-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace pm
