// The analysis suite's run: its check lines, which sections run, what an escaping error does, and
// the built program's output and status and what a run leaves behind.

#include "SelfTests/Analysis/AnalysisChecks.h"
#include "SelfTests/Analysis/AnalysisLiveChecks.h"

#include "Support/CapturedSelfTestOutput.h"
#include "Support/EnvironmentScope.h"
#include "Support/ProgramCopy.h"
#include "Support/SelfTestRun.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace pm {
namespace {

// A section that prints its title and one check of each kind, noting where it ran.
AnalysisChecks::Section notedSection(const QString& name, QStringList& ran, bool liveOnly = false)
{
    // The name is copied, but the list is held by reference and must outlive the run. The flag
    // after the function marks the section as live only.
    return {[name, &ran](AnalysisChecks& checks) {
                ran.append(name);
                AnalysisChecks::title(name);
                checks.check(true, name + " holds");
                // Only section "b" gives a detail, so the expected lines show both forms: a dash
                // and the reason, or nothing after the name.
                checks.check(false, name + " fails", name == "b" ? QStringLiteral("why") : QString());
            },
            liveOnly};
}

// Every section's title without "--live", in order.
const QStringList kSectionTitles{"Claude Code output",
                                 "Arguments and environment",
                                 "Prompts",
                                 "Speaker names in analyses",
                                 "Analysis files",
                                 "Markdown view",
                                 "Copy",
                                 "Runs against a fake claude",
                                 "Server-sent events, as they arrive",
                                 "Chat completions: a streamed answer, through OpenRouter",
                                 "Chat completions: too long, out of credits, refused, refused for zero data retention, cut off",
                                 "A prompt's own model"};

// The printed text line by line: a title comes with its empty line in one print.
QStringList printed(const test::CapturedSelfTestOutput& output)
{
    // A title printed as one entry with a leading line break becomes two lines, an empty one and
    // the title. With no output at all the result is one empty string, not an empty list.
    return output.lines().join('\n').split('\n');
}

// Runs the same table with and without the live flag, on a new suite each time, because the
// counters belong to the suite.
TEST(AnalysisChecksFrame, PrintsTitlesAndChecksAndRunsTheLiveSectionOnlyWhenAsked)
{
    for (const bool live : {false, true}) {
        QStringList ran;
        test::CapturedSelfTestOutput output;
        AnalysisChecks checks;
        checks.run(live, {notedSection("a", ran), notedSection("b", ran), notedSection("live", ran, true)});
        const QStringList expected = live ? QStringList{"a", "b", "live"} : QStringList{"a", "b"};
        EXPECT_EQ(ran, expected);
        QStringList lines{"", "a", "  ok    a holds", "  FAIL  a fails", "", "b", "  ok    b holds",
                          "  FAIL  b fails \u2014 why"};
        if (live)
            lines += QStringList{"", "live", "  ok    live holds", "  FAIL  live fails"};
        EXPECT_EQ(printed(output), lines);
        // Each section adds one pass and one failure, so both counters equal the number of
        // sections run: 2 without the live one, 3 with it.
        EXPECT_EQ(checks.passed(), int(expected.size()));
        EXPECT_EQ(checks.failed(), int(expected.size()));
        // folder() still gives the path after the run, when the folder itself is gone.
        EXPECT_FALSE(QFileInfo::exists(checks.folder()));
    }
}

// The error thrown by the second section must not reach the caller, lose the checks already made
// or keep the folder from being removed, and the third section must not run.
TEST(AnalysisChecksFrame, AnEscapingErrorIsOneFailureAndEndsTheRun)
{
    QStringList ran;
    QString folderDuringTheRun;
    test::CapturedSelfTestOutput output;
    AnalysisChecks checks;
    const AnalysisChecks::Section throwing{[&](AnalysisChecks& running) {
        folderDuringTheRun = running.folder();
        // In Qt's permission flags, 0x0070 is the group and 0x0007 is everyone else, so the folder
        // may be open to its owner alone.
        EXPECT_EQ(QFileInfo(running.folder()).permissions() & 0x0077, 0);
        // Leaves something behind, so the removal is tried on a folder that isn't empty.
        QFile(running.folder() + "/left.txt").open(QIODevice::WriteOnly);
        AnalysisChecks::title("throws");
        running.check(true, "before");
        throw std::runtime_error("planted");
    }};
    checks.run(false, {notedSection("a", ran), throwing, notedSection("after", ran)});
    EXPECT_EQ(ran, QStringList{"a"});
    // Skips the four lines of section "a": the empty one, the title and its two checks.
    EXPECT_EQ(printed(output).mid(4), QStringList({"", "throws", "  ok    before", "  FAIL  no unexpected error \u2014 planted"}));
    // The passes are "a holds" and "before"; the failures are "a fails" and the error itself.
    EXPECT_EQ(checks.passed(), 2);
    EXPECT_EQ(checks.failed(), 2);
    EXPECT_EQ(folderDuringTheRun, checks.folder());
    EXPECT_FALSE(QFileInfo::exists(checks.folder()));
}

TEST(AnalysisChecksFrame, WithoutTheToolTheLiveSectionFailsOneCheckWritesNothingAndTheSuiteGoesOn)
{
    QTemporaryDir places;
    // Neither the place looked in nor the login shell has the tool.
    const test::EnvironmentScope shell{{"SHELL", QFile::encodeName(places.filePath("no-shell")).constData()}};
    test::CapturedSelfTestOutput output;
    // The suite takes its way of finding the tool as a function. The cache is local to it, so no
    // earlier lookup can supply an answer.
    AnalysisChecks checks([&] {
        ClaudeCode::LookupCache cache;
        return ClaudeCode::locate(QString(), cache, {places.filePath("bin/claude")});
    });
    // A starting value that differs from an empty list, so the check below fails if the second
    // section never runs.
    QStringList left{"not looked"};
    const AnalysisChecks::Section after{[&](AnalysisChecks& running) {
        // Hidden entries are included, so a dot file left by the live section would show up.
        left = QDir(running.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }};
    checks.run(true, {{[](AnalysisChecks& suite) { AnalysisLiveChecks(suite).checkLive(); }, true}, after});
    EXPECT_EQ(printed(output),
              (QStringList{"", "Live run (real Claude Code, Haiku, synthetic transcript)", "  FAIL  Claude Code is installed"}));
    EXPECT_EQ(left, QStringList());
    EXPECT_EQ(checks.passed(), 0);
    EXPECT_EQ(checks.failed(), 1);
}

TEST(AnalysisChecksFrame, EverySectionPassesInOrder)
{
    test::CapturedSelfTestOutput output;
    AnalysisChecks checks;
    checks.run(false);
    // Keeps lines that begin with something other than a space. Check lines are indented and empty
    // lines have no first character, so the titles remain.
    const QStringList titles = printed(output).filter(QRegularExpression("^[^ ]"));
    EXPECT_EQ(titles, kSectionTitles);
    EXPECT_EQ(output.lines().filter("  FAIL  "), QStringList());
    // An exact count, so a check that silently stops running is noticed. Adding or removing a
    // check means changing this number and the totals in the program tests below.
    EXPECT_EQ(checks.passed(), 164);
    EXPECT_EQ(checks.failed(), 0);
    // The process's own environment is never written.
    EXPECT_FALSE(qEnvironmentVariableIsSet("CLAUDECODE"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("CLAUDE_CODE_ENTRYPOINT"));
}

test::SelfTestRun runAnalysisProgram(const QProcessEnvironment& environment, const QStringList& extra = {})
{
    return test::runSelfTest(environment, QStringList{"--analysis"} + extra);
}

// Runs the built program in a home of its own, then looks in the places where a run could leave
// traces: the temporary folder, the trash, the settings and the logs.
TEST(AnalysisProgram, PrintsTheSectionsAndTheSummaryAndLeavesNoFolderSettingsActivityOrTrash)
{
    test::Home home;
    // The fake tools' scripts name the temporary folder: its characters must mean nothing to the shell.
    const QString temporary = home.path("tmp/a\"b$c'd`e");
    ASSERT_TRUE(QDir().mkpath(temporary));
    QProcessEnvironment environment = home.environment();
    environment.insert("TMPDIR", temporary);
    const test::SelfTestRun finished = runAnalysisProgram(environment);
    const QString all = finished.lines.join('\n');
    EXPECT_EQ(finished.status, 0) << all.toStdString();
    ASSERT_FALSE(finished.lines.isEmpty());
    // The direct-key checks follow with 59 of their own.
    EXPECT_EQ(finished.lines.last(), "Analysis checks: 223 passed, 0 failed");
    // Counts the passing lines themselves, independently of the summary's own figure: 164 from the
    // sections and 59 from the direct-key checks.
    EXPECT_EQ(finished.lines.filter(QRegularExpression("^  ok    ")).size(), 223) << all.toStdString();
    for (const QString& title : kSectionTitles) {
        const qsizetype at = finished.lines.indexOf(title);
        // The position is tested first: a missing title gives -1, and the line before it would
        // then be out of range.
        EXPECT_TRUE(at > 0 && finished.lines.at(at - 1).isEmpty()) << title.toStdString();
    }
    EXPECT_EQ(QDir(temporary).entryList({"Parleyminder-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    // A folder that doesn't exist lists as empty too, so this holds whether the trash was never
    // made or has nothing in it. The same goes for the settings and the logs below.
    EXPECT_EQ(QDir(home.path("data/Trash")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Neither the throw-away settings suite nor the user's, and no activity log.
    EXPECT_EQ(QDir(home.path("config/Parleyminder")).entryList({"com.northwick.parleyminder*"}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(home.path("state/Parleyminder/Logs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST(AnalysisProgram, TheLiveRunNeedsTheExactFlagAndAsksTheToolFoundFirst)
{
    test::Home home;
    // The first place looked in is in the test's own home: found before any tool the machine has.
    // It notes its arguments beside itself and answers about the budget.
    const QString tool = home.path("home/.local/bin/claude");
    const QString arguments = home.path("home/.local/bin/arguments");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).path()));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its arguments one to a line, reads its input to the end so that the sender
    // can finish writing, and answers with a single JSON result.
    script.write("#!/bin/sh\n"
                 "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                 "cat > /dev/null\n"
                 "printf '%s\\n' '{\"type\":\"result\",\"subtype\":\"success\",\"is_error\":false,\"duration_ms\":2000,"
                 "\"result\":\"- The marketing Budget grows by ten percent.\",\"usage\":{\"input_tokens\":300,\"output_tokens\":20}}'\n");
    script.close();
    // The owner's execute bit is needed for the script to start as a program.
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QProcessEnvironment environment = home.environment();

    // Near misses in case and in length must not start the live section. The absent arguments file
    // shows that the tool wasn't run at all, not merely that its section went unprinted.
    const test::SelfTestRun other = runAnalysisProgram(environment, {"--LIVE", "--live-run"});
    EXPECT_EQ(other.status, 0);
    EXPECT_FALSE(other.lines.join('\n').contains("Live run")) << other.lines.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(arguments));

    const test::SelfTestRun live = runAnalysisProgram(environment, {"--live"});
    const QString all = live.lines.join('\n');
    EXPECT_EQ(live.status, 0) << all.toStdString();
    const qsizetype title = live.lines.indexOf("Live run (real Claude Code, Haiku, synthetic transcript)");
    ASSERT_GT(title, 0) << all.toStdString();
    // Searches from the live title on, so a matching line from an earlier section can't satisfy
    // the checks.
    const QStringList section = live.lines.mid(title);
    EXPECT_TRUE(section.contains("  | - The marketing Budget grows by ten percent.")) << all.toStdString();
    EXPECT_TRUE(section.contains("  ok    Claude answered about the transcript")) << all.toStdString();
    EXPECT_EQ(live.lines.filter("  FAIL  "), QStringList());
    // The live section adds one check to the 223 of an ordinary run.
    EXPECT_EQ(live.lines.last(), "Analysis checks: 224 passed, 0 failed");
    QFile asked(arguments);
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // Splitting into lines asks for an argument that is exactly "haiku", not one that merely
    // contains it.
    EXPECT_TRUE(QString::fromUtf8(asked.readAll()).split('\n').contains("haiku"));
}

TEST(AnalysisProgram, ATemporaryFolderThatIsAFileFailsAtOnce)
{
    test::Home home;
    QProcessEnvironment environment = home.environment();
    const QString file = home.path("tmp/not-a-folder");
    // Opening creates the file, and the temporary object closes it at the end of the statement. No
    // folder can then be made beneath that path.
    QFile(file).open(QIODevice::WriteOnly);
    environment.insert("TMPDIR", file);
    const test::SelfTestRun finished = runAnalysisProgram(environment);
    EXPECT_EQ(finished.status, 1);
    // The analysis checks' line, then the direct-key checks' own.
    ASSERT_EQ(finished.lines.size(), 3) << finished.lines.join('\n').toStdString();
    for (const QString& line : finished.lines.mid(0, 2))
        EXPECT_TRUE(line.startsWith("  FAIL  no unexpected error \u2014 ")) << line.toStdString();
    // The analysis checks and the direct-key checks each fail once, and the summary adds up both.
    EXPECT_EQ(finished.lines[2], "Analysis checks: 0 passed, 2 failed");
}

} // namespace
} // namespace pm
