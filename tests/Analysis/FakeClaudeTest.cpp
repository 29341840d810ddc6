// The fake claude scripts: their record folder is taken as it is, whatever characters its path
// holds, and the sleeping one tells its process group.

#include "Analysis/ClaudeCode.h"
#include "Analysis/FakeClaude.h"

#include "Support/QtPrinters.h"
#include "TextFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using test::readFile;

TEST(FakeClaude, ARecordFolderIsTakenAsItIsWhateverItsPathHolds)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const char* names[] = {"plain", "a\"b", "dollar$HOME", "back`id`quote", "it's", "all \"$(id)\" `x` 'y' \\z"};
    for (const char* name : names) {
        const QString records = root.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(records)) << name;
        const QString tool = FakeClaude::write(root.path(), FakeClaude::recordingScript(records));
        const ClaudeCode::Result result = ClaudeCode::run(tool, {"-p", "PROMPT"}, "the transcript", root.path(), 60);
        EXPECT_EQ(result.text, "## Summary\nAlice agrees.") << name;
        EXPECT_EQ(readFile(records + "/stdin"), "the transcript") << name;
        EXPECT_EQ(readFile(records + "/arguments"), "-p\nPROMPT\n") << name;
    }
    // Nothing was made outside the record folders.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), qsizetype(std::size(names)));
}

TEST(FakeClaude, TheSleepingScriptWritesItsGroupFirst)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString records = root.filePath("it's $here");
    ASSERT_TRUE(QDir().mkpath(records));
    const QString tool = FakeClaude::write(root.path(), FakeClaude::sleepingScript(records));
    EXPECT_THROW(ClaudeCode::run(tool, {"-p", "x"}, {}, root.path(), 1), ClaudeCode::Failure);
    bool isNumber = false;
    EXPECT_GT(readFile(records + "/group").trimmed().toLongLong(&isNumber), 1);
    EXPECT_TRUE(isNumber) << readFile(records + "/group").toStdString();
}
