// The built program's self-check mode: the usage line, the order of the suite flags, and the
// activity suite run whole, each over folders of its own.

#include "SelfTests/Frame/SelfTest.h"
#include "Support/ProgramCopy.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace pm {
namespace {

struct Finished {
    int status = -1;
    QString output;
};

Finished runProgram(const test::Home& home, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(home.environment());
    process.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), arguments);
    // The whole activity suite under the sanitizers on a loaded machine: a guard against a hang.
    process.waitForFinished(10 * test::kPatienceMs);
    Finished finished;
    finished.output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() == QProcess::NormalExit)
        finished.status = process.exitCode();
    return finished;
}

TEST(SelfTestProgram, PrintsTheUsageWithoutASuiteFlag)
{
    const QStringList cases[] = {
        {"--self-test"},
        {"--self-test", "--verbose", "--seconds", "3"},
        {"--self-test", "--Synthetic"},
    };
    for (const QStringList& arguments : cases) {
        test::Home home;
        QDir().mkpath(home.path("data/Murmurcastle/Sessions"));
        const Finished finished = runProgram(home, arguments);
        EXPECT_EQ(finished.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(finished.output, SelfTest::usage() + "\n") << arguments.join(' ').toStdString();
        EXPECT_TRUE(QDir(home.path("data/Murmurcastle/Sessions")).exists()) << "no folder of the former name moves";
        EXPECT_FALSE(QDir(home.path("data/Parleyminder")).exists());
    }
}

// The edited-copy suite comes before the model and capture suites in the fixed order. Its
// temporary folder can't be made under a file, so it ends at once with its one failure.
TEST(SelfTestProgram, TheFirstSuiteFlagInTheFixedOrderWinsWhereverItStands)
{
    const QStringList cases[] = {
        {"--self-test", "--models", "--edits"},
        {"--capture", "--self-test", "--edits"},
    };
    for (const QStringList& arguments : cases) {
        test::Home home;
        ASSERT_TRUE(QDir(home.path("tmp")).removeRecursively());
        QFile file(home.path("tmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0);
        file.close();
        QDir().mkpath(home.path("data/Murmurcastle/Sessions"));

        const Finished finished = runProgram(home, arguments);
        const QString shown = arguments.join(' ') + ":\n" + finished.output;
        EXPECT_EQ(finished.status, 1) << shown.toStdString();
        const QStringList lines = finished.output.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << shown.toStdString();
        EXPECT_TRUE(lines[0].startsWith("Edited copy checks, on synthetic files in " + home.path("tmp")
                                        + "/Parleyminder-edits-"))
            << shown.toStdString();
        EXPECT_TRUE(lines[1].startsWith("  FAIL  writing the synthetic files (")) << shown.toStdString();
        EXPECT_EQ(lines[2], "Edited copies: 1 of 1 checks failed") << shown.toStdString();
        EXPECT_TRUE(QFileInfo(home.path("tmp")).isFile()) << shown.toStdString();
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
    for (const QString& line : lines.mid(1, lines.size() - 2)) {
        if (!line.startsWith("  "))
            results.append(line);
    }
    QStringList passed;
    for (const QString& title : titles)
        passed.append(title + ": passed");
    EXPECT_EQ(results, passed) << finished.output.toStdString();
    EXPECT_TRUE(lines.filter("FAIL").isEmpty()) << finished.output.toStdString();
    // Each section's notes come right before its result line.
    const QStringList noted = {"File dates", "Store round trip", "Rotation", "Reading back the most recent entries",
                               "Recording from several threads", "Filter and search"};
    for (const QString& title : noted) {
        const qsizetype result = lines.indexOf(title + ": passed");
        ASSERT_GT(result, 0) << title.toStdString();
        EXPECT_TRUE(lines.at(result - 1).startsWith("  ")) << title.toStdString();
    }
    EXPECT_TRUE(QDir(home.path("tmp")).entryList({"Parleyminder-activity-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace pm
