#include "Core/FileRevision.h"
#include "Platform/FileError.h"
#include "Platform/Paths.h"
#include "Platform/UndoManager.h"
#include "Platform/Xattr.h"
#include "Support/HeldStep.h"
#include "Support/SpinUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

namespace {

const QString kRecordingAttribute = QStringLiteral("com.northwick.parleyminder.recording");
const QString kRoleAttribute = QStringLiteral("com.northwick.parleyminder.role");
const QString kAuthorAttribute = QStringLiteral("com.northwick.parleyminder.model");

class FileRevisionTest : public testing::Test {
protected:
    QString make(const QString& relative, const QString& text) const
    {
        const QString path = m_folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return path;
    }

    static QString text(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }

    static void tag(const QString& path, const QString& role)
    {
        ASSERT_EQ(Xattr::set(path, kRecordingAttribute, "6F1C2C9E-2D5A-4C1B-9F55-0B0D6C1E2A10"), 0);
        ASSERT_EQ(Xattr::set(path, kRoleAttribute, role.toUtf8()), 0);
    }

    // Undoes or redoes, then waits until the step's files are written and reported.
    template <typename Steps>
    static void step(UndoManager& undoManager, bool undo, const Steps& steps)
    {
        const qsizetype before = steps.size();
        if (undo)
            undoManager.undo();
        else
            undoManager.redo();
        ASSERT_TRUE(pm::test::spinUntil([&] { return steps.size() > before; }));
    }

    QTemporaryDir m_folder{Paths::temporaryDirectory() + "/revisions-XXXXXX"};
};

} // namespace

TEST_F(FileRevisionTest, WritingATranscriptKeepsItsAttributes)
{
    const QString transcript = make("Call.txt", "Call\n\nSpeaker 1: hello\n");
    tag(transcript, "transcript");
    const QString answer = make("Call Summary.md", "Speaker 1 said hello.");
    tag(answer, "analysis:Summary");
    ASSERT_EQ(Xattr::set(answer, kAuthorAttribute, "sonnet"), 0);
    const QString plain = make("notes.txt", "plain");

    const auto before = std::pair{Xattr::all(transcript), Xattr::all(answer)};
    FileRevision::write("Call\n\nAnna: hello\n", transcript);
    FileRevision::write("Anna said hello.", answer);
    FileRevision::write("still plain", plain);

    EXPECT_EQ(text(transcript), "Call\n\nAnna: hello\n");
    EXPECT_EQ(Xattr::all(transcript), before.first);
    EXPECT_EQ(Xattr::all(answer), before.second);
    EXPECT_EQ(Xattr::get(answer, kAuthorAttribute), QByteArray("sonnet"));
    EXPECT_TRUE(Xattr::all(plain).isEmpty());
    EXPECT_THROW(FileRevision::write("x", m_folder.filePath("no folder/Call.txt")), FileError);
}

TEST_F(FileRevisionTest, ApplyWritesOnlyFilesThatStillHoldTheTextBefore)
{
    const QString unchanged = make("a/Call.txt", "Speaker 1: hi");
    tag(unchanged, "transcript");
    const QString editedElsewhere = make("b/Call Summary.md", "the user's own edit");
    const QString deleted = make("Call Edited.txt", "Speaker 1: hi");
    QFile::remove(deleted);
    // Canonically equivalent: "é" as one code point on disk, as e + combining accent expected.
    const QString normalization = make("Café.txt", QStringLiteral("caf\u00e9"));

    const QList<FileRevision> revisions{
        {normalization, QStringLiteral("cafe\u0301"), "coffee"},
        {unchanged, "Speaker 1: hi", "Anna: hi"},
        {editedElsewhere, "Speaker 1 greets.", "Anna greets."},
        {deleted, "Speaker 1: hi", "Anna: hi"},
    };
    EXPECT_EQ(FileRevision::apply(revisions), (QStringList{normalization, unchanged}));
    EXPECT_EQ(text(normalization), "coffee");
    EXPECT_EQ(text(unchanged), "Anna: hi");
    EXPECT_EQ(Xattr::get(unchanged, kRoleAttribute), QByteArray("transcript"));
    EXPECT_EQ(text(editedElsewhere), "the user's own edit");
    EXPECT_FALSE(QFile::exists(deleted));
}

TEST_F(FileRevisionTest, ApplySkipsFilesThatArentUTF8)
{
    const QString path = m_folder.filePath("latin1.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("caf\xe9");
    file.close();
    EXPECT_TRUE(FileRevision::apply({{path, QStringLiteral("caf\u00e9"), "x"}}).isEmpty());
}

TEST_F(FileRevisionTest, UndoRedoUndoAlternatesTheTextsUnderOneActionName)
{
    const QString transcript = make("Call.txt", "Anna: hi");
    tag(transcript, "transcript");
    const QString answer = make("Call Summary.md", "Anna greets.");
    const QList<FileRevision> revisions{{transcript, "Speaker 1: hi", "Anna: hi"},
                                        {answer, "Speaker 1 greets.", "Anna greets."}};
    UndoManager undoManager;
    QList<std::pair<QStringList, bool>> steps;
    const int target = 0;
    FileRevision::registerRevert(undoManager, revisions, "Name Speakers", &target,
                                 [&](const QStringList& written, bool isUndo) { steps.append({written, isUndo}); });
    EXPECT_EQ(undoManager.undoActionName(), "Name Speakers");

    step(undoManager, true, steps);
    EXPECT_EQ(text(transcript), "Speaker 1: hi");
    EXPECT_EQ(text(answer), "Speaker 1 greets.");
    EXPECT_EQ(undoManager.redoActionName(), "Name Speakers");

    step(undoManager, false, steps);
    EXPECT_EQ(text(transcript), "Anna: hi");
    EXPECT_EQ(text(answer), "Anna greets.");
    EXPECT_EQ(undoManager.undoActionName(), "Name Speakers");

    step(undoManager, true, steps);
    EXPECT_EQ(text(transcript), "Speaker 1: hi");
    EXPECT_EQ(Xattr::get(transcript, kRoleAttribute), QByteArray("transcript"));

    const QStringList both{transcript, answer};
    EXPECT_EQ(steps, (QList<std::pair<QStringList, bool>>{{both, true}, {both, false}, {both, true}}));
}

TEST_F(FileRevisionTest, UndoAfterAnOutsideEditLeavesThatFileAlone)
{
    const QString transcript = make("Call.txt", "Anna: hi");
    const QString edited = make("Call Edited.txt", "Anna: hi");
    const QString answer = make("Call Summary.md", "Anna greets.");
    const QList<FileRevision> revisions{{transcript, "Speaker 1: hi", "Anna: hi"},
                                        {edited, "Speaker 1: hi", "Anna: hi"},
                                        {answer, "Speaker 1 greets.", "Anna greets."}};
    UndoManager undoManager;
    QList<std::pair<QStringList, bool>> steps;
    FileRevision::registerRevert(undoManager, revisions, "Find and Replace", nullptr,
                                 [&](const QStringList& written, bool isUndo) { steps.append({written, isUndo}); });
    make("Call Edited.txt", "Anna: hi, edited by hand");

    step(undoManager, true, steps);
    EXPECT_EQ(text(transcript), "Speaker 1: hi");
    EXPECT_EQ(text(edited), "Anna: hi, edited by hand");
    EXPECT_EQ(text(answer), "Speaker 1 greets.");
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps.at(0).first, (QStringList{transcript, answer}));
    EXPECT_TRUE(steps.at(0).second);

    // Redo still works, and still leaves the hand edit alone.
    ASSERT_TRUE(undoManager.canRedo());
    step(undoManager, false, steps);
    EXPECT_EQ(text(transcript), "Anna: hi");
    EXPECT_EQ(text(edited), "Anna: hi, edited by hand");
    EXPECT_EQ(text(answer), "Anna greets.");
    EXPECT_EQ(steps.at(1).first, (QStringList{transcript, answer}));
    EXPECT_FALSE(steps.at(1).second);
}

TEST_F(FileRevisionTest, AStepThatWritesNothingStillRegistersItsOpposite)
{
    const QString gone = make("Call.txt", "Anna: hi");
    UndoManager undoManager;
    QList<QStringList> written;
    FileRevision::registerRevert(undoManager, {{gone, "Speaker 1: hi", "Anna: hi"}}, "Name Speakers", nullptr,
                                 [&](const QStringList& urls, bool) { written.append(urls); });
    QFile::remove(gone);
    step(undoManager, true, written);
    EXPECT_TRUE(undoManager.canRedo());
    step(undoManager, false, written);
    EXPECT_TRUE(undoManager.canUndo());
    EXPECT_EQ(written, (QList<QStringList>{{}, {}}));
    EXPECT_FALSE(QFile::exists(gone));
}

TEST_F(FileRevisionTest, UndoAndRedoWriteOffTheMainThreadInTheOrderAsked)
{
    const QString transcript = make("Call.txt", "Anna: hi");
    UndoManager undoManager;
    QList<std::pair<QStringList, bool>> steps;
    FileRevision::registerRevert(undoManager, {{transcript, "Speaker 1: hi", "Anna: hi"}}, "Name Speakers", nullptr,
                                 [&](const QStringList& written, bool isUndo) { steps.append({written, isUndo}); });
    auto held = std::make_shared<pm::test::HeldStep>();
    FileRevision::afterQueuedWrites([held] { held->hold(); });
    ASSERT_TRUE(pm::test::spinUntil([&] { return held->started(); }));

    // Both steps are asked while the writer is held: the menu answers at once.
    undoManager.undo();
    EXPECT_TRUE(undoManager.canRedo());
    EXPECT_EQ(text(transcript), "Anna: hi");
    undoManager.redo();
    EXPECT_TRUE(undoManager.canUndo());
    EXPECT_EQ(text(transcript), "Anna: hi");
    QCoreApplication::processEvents();
    EXPECT_TRUE(steps.isEmpty());

    held->letGo();
    ASSERT_TRUE(pm::test::spinUntil([&] { return steps.size() == 2; }));
    EXPECT_EQ(steps, (QList<std::pair<QStringList, bool>>{{{transcript}, true}, {{transcript}, false}}));
    EXPECT_EQ(text(transcript), "Anna: hi");

    step(undoManager, true, steps);
    EXPECT_EQ(text(transcript), "Speaker 1: hi");
}
