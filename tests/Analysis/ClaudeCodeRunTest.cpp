#include "Analysis/ClaudeCode.h"
#include "Analysis/FakeClaude.h"

#include "Support/EnvironmentScope.h"
#include "Support/ProcessWatch.h"
#include "Support/QtPrinters.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <variant>

using namespace pm;
using test::readFile;
using ClaudeCode::Failure;
using ClaudeCode::Result;

namespace {

const QString kTranscript = QStringLiteral("Test call\n\n[0:00] Speaker 1: Alice agrees.\n[0:05] Speaker 2: c'est validé.\n");

class ClaudeCodeRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_records = m_folder.filePath(QStringLiteral("records"));
        m_work = m_folder.filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkpath(m_records));
        ASSERT_TRUE(QDir().mkpath(m_work));
    }

    QString fake(const QString& script) { return FakeClaude::write(m_folder.path(), script); }

    Result run(const QString& executable, const QStringList& arguments, double timeout = 900)
    {
        return ClaudeCode::run(executable, arguments, kTranscript, m_work, timeout);
    }

    QTemporaryDir m_folder;
    QString m_records;
    QString m_work;
};

} // namespace

TEST_F(ClaudeCodeRun, TheToolGetsTheTranscriptItsArgumentsAFolderOfItsOwnAndNoSecrets)
{
    const test::EnvironmentScope session{
        {"CLAUDECODE", "1"}, {"CLAUDE_CODE_ENTRYPOINT", "cli"}, {"ANTHROPIC_API_KEY", "sk-ant-inherited"}};
    const QString tool = fake(FakeClaude::recordingScript(m_records));
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"no effort", ClaudeCode::arguments("haiku", std::nullopt, "SYSTEM", "Summarize \"Test call\" with Speaker 1, Speaker 2.")},
        {"an effort", ClaudeCode::arguments("haiku", Effort::high, "SYSTEM", "Think about Test call.")},
        {"a prompt read as an option", ClaudeCode::arguments("haiku", std::nullopt, "SYSTEM", "-v")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(tool, c.arguments), (Result{"## Summary\nAlice agrees.", 2.0, 300, 20}));
        EXPECT_EQ(readFile(m_records + QStringLiteral("/stdin")), kTranscript.toUtf8());
        EXPECT_EQ(readFile(m_records + QStringLiteral("/arguments")), (c.arguments.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        EXPECT_EQ(readFile(m_records + QStringLiteral("/directory")).trimmed(), QDir(m_work).canonicalPath().toUtf8());
        EXPECT_EQ(readFile(m_records + QStringLiteral("/directory-contents")), QByteArray());
        const QList<QByteArray> environment = readFile(m_records + QStringLiteral("/environment")).split('\n');
        for (const char* dropped : {"CLAUDECODE=", "CLAUDE_CODE_ENTRYPOINT=", "ANTHROPIC_API_KEY="}) {
            EXPECT_FALSE(std::any_of(environment.begin(), environment.end(),
                                     [dropped](const QByteArray& line) { return line.startsWith(dropped); }))
                << dropped;
        }
        for (const char* kept : {"PATH", "HOME"})
            EXPECT_TRUE(environment.contains(QByteArray(kept) + '=' + qgetenv(kept))) << kept;
    }
}

TEST_F(ClaudeCodeRun, TheToolsFailuresReachTheCaller)
{
    const struct {
        const char* name;
        QString script;
        std::variant<Result, Failure> expected;
        QString description;
    } cases[] = {
        {"an error answer", FakeClaude::errorScript(), Failure::failed("Claude AI usage limit reached"),
         "Claude Code: Claude AI usage limit reached"},
        {"a blank answer is an empty text", FakeClaude::blankScript(), Result{"", std::nullopt, std::nullopt, std::nullopt}, {}},
        {"no JSON with exit 0", "cat > /dev/null; echo '  Hello, I am not JSON  '",
         Failure::unreadableOutput("Hello, I am not JSON"), "Unexpected answer from Claude Code: Hello, I am not JSON"},
        {"exit 3 without a word", "cat > /dev/null; exit 3", Failure::failed("it exited with code 3"),
         "Claude Code: it exited with code 3"},
        {"standard error without JSON", "cat > /dev/null; echo 'Invalid API key' >&2; exit 1",
         Failure::failed("Invalid API key"), "Claude Code: Invalid API key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tool = fake(c.script);
        try {
            const Result result = run(tool, ClaudeCode::arguments("haiku", std::nullopt, "S", "P"));
            EXPECT_TRUE(std::holds_alternative<Result>(c.expected) && result == std::get<Result>(c.expected));
        } catch (const Failure& failure) {
            ASSERT_TRUE(std::holds_alternative<Failure>(c.expected)) << failure.localizedDescription().toStdString();
            EXPECT_TRUE(failure == std::get<Failure>(c.expected)) << failure.localizedDescription().toStdString();
            EXPECT_EQ(failure.localizedDescription(), c.description);
        }
    }
}

TEST_F(ClaudeCodeRun, AToolThatCantStartSaysWhy)
{
    const QString missing = m_folder.filePath(QStringLiteral("no-claude-here"));
    try {
        run(missing, {});
        ADD_FAILURE() << "started";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::failed);
        const QString expected =
            QStringLiteral("Claude Code: couldn't start %1: No such file or directory").arg(missing);
        EXPECT_EQ(failure.localizedDescription().toStdString(), expected.toStdString());
    }
}

TEST_F(ClaudeCodeRun, APassedLimitEndsTheToolInWholeMinutes)
{
    const QString tool = fake(FakeClaude::sleepingScript());
    const auto start = std::chrono::steady_clock::now();
    try {
        run(tool, {}, 1);
        ADD_FAILURE() << "answered";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure == Failure::timedOut(0));
        EXPECT_EQ(failure.localizedDescription(), "Claude Code didn't answer within 0 minutes.");
    }
    EXPECT_LT(test::secondsSince(start), 3.0);
}

TEST_F(ClaudeCodeRun, ACancelEndsTheToolAndEveryProcessOfItsGroup)
{
    // A sleep first in the search path says when the tool's own sleep has started.
    const QString bin = m_folder.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    test::ReadySignal ready(m_folder.filePath(QStringLiteral("ready")));
    const QString sleep = FakeClaude::write(bin, QStringLiteral("echo $$ > '%1'\nexec /bin/sleep \"$@\"").arg(ready.path()));
    ASSERT_TRUE(QFile::rename(sleep, bin + QStringLiteral("/sleep")));
    const QByteArray path = bin.toUtf8() + ':' + qgetenv("PATH");
    const test::EnvironmentScope searchPath{{"PATH", path.constData()}};
    const QString tool = fake(FakeClaude::sleepingScript());

    const test::CancelledRun run = test::cancelWhenReady(
        ready, [&] { this->run(tool, ClaudeCode::arguments("haiku", std::nullopt, "S", "P")); });
    ASSERT_TRUE(run.ready.has_value());
    ASSERT_GT(run.group, 0);
    EXPECT_NE(run.group, ::getpgrp());
    EXPECT_LT(run.secondsToReturn, 1.0);
    ASSERT_TRUE(run.thrown);
    EXPECT_THROW(std::rethrow_exception(run.thrown), CancellationError);
    EXPECT_TRUE(test::exitsWithin(*run.ready, 1.0));
    EXPECT_TRUE(test::liveMembers(run.group).isEmpty());
}
