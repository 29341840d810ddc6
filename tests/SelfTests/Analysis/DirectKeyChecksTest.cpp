// The direct-key checks: a section that throws keeps its lines and the next one runs, every
// section passes in order, and the built program's runs side by side.

#include "SelfTests/Analysis/DirectKeyChecks.h"

#include "Support/CapturedSelfTestOutput.h"
#include "Support/ProgramCopy.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace pm {
namespace {

// The printed text line by line: a title comes with its empty line in one print.
QStringList printedLines(const test::CapturedSelfTestOutput& output)
{
    return output.lines().join('\n').split('\n');
}

DirectKeyChecks::Section section(const QString& title, int passing, bool throws = false)
{
    return {title, [=](DirectKeyChecks& checks) {
                for (int at = 0; at < passing; ++at)
                    checks.check(true, title + " " + QString::number(at), "unseen");
                checks.check(false, title + " fails");
                if (throws)
                    throw std::runtime_error("planted");
            }};
}

TEST(DirectKeyChecksFrame, ASectionThatThrowsKeepsItsLinesAndTheNextOneRuns)
{
    QString during;
    test::CapturedSelfTestOutput output;
    DirectKeyChecks checks;
    EXPECT_FALSE(QFileInfo::exists(checks.folder()));
    checks.run({section("first", 2, true),
                {"looks", [&](DirectKeyChecks& running) { during = running.folder(); }},
                section("last", 1)});
    EXPECT_EQ(printedLines(output), QStringList({"", "first", "  ok    first 0", "  ok    first 1", "  FAIL  first fails",
                                                 "  FAIL  runs without error \u2014 planted", "", "looks", "", "last",
                                                 "  ok    last 0", "  FAIL  last fails"}));
    EXPECT_EQ(checks.passed(), 3);
    EXPECT_EQ(checks.failed(), 3);
    EXPECT_EQ(during, checks.folder());
    EXPECT_FALSE(QFileInfo::exists(checks.folder()));
}

TEST(DirectKeyChecksFrame, EachSuiteNamesAFolderOfItsOwn)
{
    const DirectKeyChecks one;
    const DirectKeyChecks two;
    EXPECT_NE(one.folder(), two.folder());
    EXPECT_TRUE(QFileInfo(one.folder()).fileName().startsWith("Parleyminder-direct-keys-"));
    EXPECT_EQ(one.transcriptText().toUtf8().size(), 240);
}

TEST(DirectKeyChecks, EverySectionPassesWithItsOwnNumberOfChecks)
{
    test::CapturedSelfTestOutput output;
    DirectKeyChecks checks;
    checks.run();
    const QStringList lines = printedLines(output);
    EXPECT_EQ(lines.filter("  FAIL  "), QStringList());
    const QStringList titles{"Anthropic: the request, and a streamed answer", "Anthropic: stops, refusals and a fallback model",
                             "Anthropic: failures and retries", "Anthropic: the model list",
                             "Gemini for prompts, through Google's OpenAI-compatible endpoint"};
    const QList<int> counts{18, 10, 12, 10, 9};
    for (qsizetype at = 0; at < titles.size(); ++at) {
        const qsizetype title = lines.indexOf(titles[at]);
        ASSERT_GT(title, 0) << titles[at].toStdString();
        EXPECT_TRUE(lines[title - 1].isEmpty());
        qsizetype end = title + 1;
        while (end < lines.size() && lines[end].startsWith("  ok    "))
            ++end;
        EXPECT_EQ(end - title - 1, counts[at]) << titles[at].toStdString();
    }
    EXPECT_TRUE(lines.contains("  ok    claude-opus-4-8: no fallbacks"));
    EXPECT_TRUE(lines.contains("  ok    529: waited out like a rate limit, then sent again"));
    EXPECT_EQ(checks.passed(), 59);
    EXPECT_EQ(checks.failed(), 0);
    EXPECT_FALSE(QFileInfo::exists(checks.folder()));
}

TEST(DirectKeyProgram, TwoRunsAtOncePassEachInItsOwnFolder)
{
    test::Home home;
    QProcess first;
    QProcess second;
    for (QProcess* process : {&first, &second}) {
        process->setProcessEnvironment(home.environment());
        process->start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), {"--self-test", "--analysis"});
    }
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(10 * test::kPatienceMs));
        const QString printed = QString::fromUtf8(process->readAllStandardOutput());
        EXPECT_EQ(process->exitCode(), 0) << printed.toStdString();
        EXPECT_TRUE(printed.contains("\nGemini for prompts, through Google's OpenAI-compatible endpoint\n"));
    }
    EXPECT_EQ(QDir(home.path("tmp")).entryList({"Parleyminder-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(home.path("data/Trash")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(home.path("config/Parleyminder")).entryList({"*self-test*"}, QDir::Files), QStringList());
}

} // namespace
} // namespace pm
