#include "Analysis/ClaudeCodeEngine.h"

#include "Analysis/AnswerAuthor.h"
#include "Analysis/ClaudeCode.h"
#include "Analysis/FakeClaude.h"
#include "Analysis/RecordingAnalysis.h"
#include "Platform/FileError.h"
#include "Platform/Paths.h"
#include "Support/EnvironmentScope.h"
#include "Support/ProcessWatch.h"
#include "Support/QtPrinters.h"
#include "TextFiles.h"
#include "Transcription/Transcript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

using namespace pm;
using test::readFile;
using ClaudeCode::Failure;

namespace {

const QString kTestCallBaseName = QStringLiteral("2026-09-26 15.00 Test call");
const QString kTestCallTranscript = kTestCallBaseName + QStringLiteral("\nTranscribed with Whisper · 26 September 2026\n\n"
                                                           "[00:00:01] Speaker 1: Shall we?\n"
                                                           "[00:00:04] Speaker 2: Alice agrees.\n");

QString temporaryFolder()
{
    return QDir(Paths::temporaryDirectory()).canonicalPath();
}

// The working folders the engine left in the temporary folder.
QStringList workingFolders()
{
    return QDir(Paths::temporaryDirectory())
        .entryList({QLatin1String(ClaudeCodeEngine::kFolderPrefix) + QLatin1Char('*')},
                   QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class ClaudeCodeEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_records = m_folder.filePath(QStringLiteral("records"));
        ASSERT_TRUE(QDir().mkpath(m_records));
        ASSERT_TRUE(workingFolders().isEmpty());
    }

    QString fake(const QString& script) { return FakeClaude::write(m_folder.path(), script); }
    // The script, after it noted its working folder.
    QString noting(const QString& script)
    {
        return fake(QStringLiteral("pwd > '%1/directory'\n").arg(m_records) + script);
    }
    QString workingFolder() { return QString::fromUtf8(readFile(m_records + QStringLiteral("/directory")).trimmed()); }

    QTemporaryDir m_folder;
    QString m_records;
};

} // namespace

TEST_F(ClaudeCodeEngineTest, AnswersAPromptThroughTheRunInAPrivateFolderOfItsOwn)
{
    const test::EnvironmentScope session{{"CLAUDECODE", "1"},
                                         {"CLAUDE_CODE_ENTRYPOINT", "cli"},
                                         {"ANTHROPIC_API_KEY", "sk-ant-inherited"},
                                         {"OPENROUTER_API_KEY", "sk-or-inherited"},
                                         {"GEMINI_API_KEY", "g-inherited"},
                                         {"PARLEYMINDER_ACCOUNT_TOKEN", "pm-inherited"}};
    const QString audio = m_folder.filePath(kTestCallBaseName + QStringLiteral(".m4a"));
    QFile transcript(Transcript::textURL(audio));
    ASSERT_TRUE(transcript.open(QIODevice::WriteOnly));
    transcript.write((kTestCallTranscript + QLatin1Char('\n') + Transcript::signature() + QLatin1Char('\n')).toUtf8());
    transcript.close();
    const AnalysisPrompt prompt{QUuid::createUuid(), "Summary", "Summarize \"{{title}}\" with {{speakers}}.",
                                std::nullopt, std::nullopt};

    const struct {
        const char* name;
        std::optional<Effort> effort;
        std::optional<qint64> longest;
    } cases[] = {{"no effort", std::nullopt, std::nullopt}, {"effort high, a longest answer", Effort::high, 16000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClaudeCodeEngine engine(fake(FakeClaude::recordingScript(m_records)));
        const QString answer = RecordingAnalysis::run(audio, prompt, {Route::claudeCode, "haiku"}, std::nullopt, c.effort,
                                                      c.longest, engine, [](auto...) {});

        EXPECT_EQ(readFile(m_records + QStringLiteral("/stdin")), kTestCallTranscript.toUtf8());
        QStringList expected = {"-p", "--output-format", "json", "--model", "haiku"};
        if (c.effort)
            expected << "--effort" << "high";
        expected << "--tools" << "" << "--strict-mcp-config" << "--setting-sources" << "project"
                 << "--disable-slash-commands" << "--no-session-persistence" << "--system-prompt"
                 << RecordingAnalysis::systemInstructions() << "Summarize \"Test call\" with Speaker 1, Speaker 2.";
        EXPECT_EQ(readFile(m_records + QStringLiteral("/arguments")), (expected.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());

        const QFileInfo folder(workingFolder());
        EXPECT_EQ(folder.absolutePath(), temporaryFolder());
        EXPECT_TRUE(QRegularExpression("^Parleyminder-Claude-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                        .match(folder.fileName())
                        .hasMatch())
            << folder.fileName().toStdString();
        EXPECT_EQ(readFile(m_records + QStringLiteral("/directory-mode")), "700\n");
        EXPECT_EQ(readFile(m_records + QStringLiteral("/directory-contents")), QByteArray());
        EXPECT_FALSE(folder.exists());
        EXPECT_TRUE(workingFolders().isEmpty());

        const QList<QByteArray> environment = readFile(m_records + QStringLiteral("/environment")).split('\n');
        for (const char* dropped : {"CLAUDECODE=", "CLAUDE_CODE_ENTRYPOINT=", "ANTHROPIC_API_KEY=", "OPENROUTER_API_KEY=",
                                    "GEMINI_API_KEY=", "PARLEYMINDER_ACCOUNT_TOKEN="}) {
            EXPECT_FALSE(std::any_of(environment.begin(), environment.end(),
                                     [dropped](const QByteArray& line) { return line.startsWith(dropped); }))
                << dropped;
        }
        for (const char* kept : {"PATH", "HOME"})
            EXPECT_TRUE(environment.contains(QByteArray(kept) + '=' + qgetenv(kept))) << kept;

        EXPECT_EQ(readFile(answer), "## Summary\nAlice agrees.\n");
        EXPECT_EQ(AnswerAuthor::read(answer), (AnswerAuthor{"Haiku", "haiku", std::nullopt}));
    }
}

TEST_F(ClaudeCodeEngineTest, GivesTheToolsAnswerWithoutCostOrCut)
{
    ClaudeCodeEngine engine(fake(FakeClaude::recordingScript(m_records)));
    EXPECT_EQ(engine.generate({"S", "P", "T", "haiku", std::nullopt, 10}),
              (TextResult{"## Summary\nAlice agrees.", 2.0, 300, 20, std::nullopt, std::nullopt, std::nullopt}));
}

TEST_F(ClaudeCodeEngineTest, TheFolderGoesWhateverTheToolDidAndNothingItLinksTo)
{
    const QString outside = m_folder.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile kept(outside + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    const QString planting = QStringLiteral("mkdir -p project/.claude && echo x > project/.claude/settings.json\n"
                                            "ln -s '%1' link-to-folder\nln -s '%1/kept.txt' link-to-file\n")
                                 .arg(outside);

    const struct {
        const char* name;
        QString script;
        double timeout;
        QString description;
    } cases[] = {
        {"an error answer", planting + FakeClaude::errorScript(), 900, "Claude Code: Claude AI usage limit reached"},
        {"no JSON, exit 0", planting + "cat > /dev/null; echo 'Not JSON at all'", 900,
         "Unexpected answer from Claude Code: Not JSON at all"},
        {"exit 3 without a word", planting + "cat > /dev/null; exit 3", 900, "Claude Code: it exited with code 3"},
        {"past its limit", planting + FakeClaude::sleepingScript(), 1, "Claude Code didn't answer within 0 minutes."},
        {"an answer", planting + FakeClaude::blankScript(), 900, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClaudeCodeEngine engine(noting(c.script), c.timeout);
        const auto start = std::chrono::steady_clock::now();
        try {
            EXPECT_EQ(engine.generate({"S", "P", "T", "haiku", std::nullopt, std::nullopt}).text, "");
            EXPECT_TRUE(c.description.isEmpty());
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.localizedDescription(), c.description);
        }
        EXPECT_LT(test::secondsSince(start), 3.0);
        EXPECT_EQ(QFileInfo(workingFolder()).absolutePath(), temporaryFolder());
        EXPECT_FALSE(QFileInfo::exists(workingFolder()));
        EXPECT_TRUE(workingFolders().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/kept.txt")));
    }
}

TEST_F(ClaudeCodeEngineTest, ACancelEndsTheToolItsGroupAndTheFolder)
{
    test::ReadySignal ready(m_folder.filePath(QStringLiteral("ready")));
    ClaudeCodeEngine engine(noting(QStringLiteral("cat > /dev/null\necho $$ > '%1'\nexec sleep 30").arg(ready.path())));
    const test::CancelledRun run =
        test::cancelWhenReady(ready, [&] { engine.generate({"S", "P", "T", "haiku", std::nullopt, std::nullopt}); });
    ASSERT_TRUE(run.ready.has_value());
    EXPECT_LT(run.secondsToReturn, 1.0);
    ASSERT_TRUE(run.thrown);
    EXPECT_THROW(std::rethrow_exception(run.thrown), CancellationError);
    EXPECT_TRUE(test::exitsWithin(*run.ready, 1.0));
    EXPECT_TRUE(test::liveMembers(run.group).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(workingFolder()));
    EXPECT_TRUE(workingFolders().isEmpty());
}

TEST_F(ClaudeCodeEngineTest, AFolderThatCantBeMadeRunsNothing)
{
    const QString blocked = m_folder.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const test::EnvironmentScope temporary{{"TMPDIR", QFile::encodeName(blocked).constData()}};
    ClaudeCodeEngine engine(noting(FakeClaude::blankScript()));
    EXPECT_THROW(engine.generate({"S", "P", "T", "haiku", std::nullopt, std::nullopt}), FileError);
    EXPECT_FALSE(QFileInfo::exists(m_records + QStringLiteral("/directory")));
}
