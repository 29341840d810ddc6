/*
 * Runs batches of moves, trashing and transcript retitling on real files, and checks that a batch
 * failing partway leaves the disk as it was. Trashing hands back the moves it made; applying them
 * reversed puts the files back. The trash is looked for under XDG_DATA_HOME and has to start out
 * empty for the checks that expect nothing left in it.
 */
#include "LibraryTestFiles.h"
#include "Library/RecordingFiles.h"
#include "Platform/FileError.h"

#include <QStandardPaths>

#include <cerrno>

namespace pm {
namespace {

using Move = RecordingFiles::Move;

// Undoing needs the opposite order as well as swapped ends. For a to b, then b to c, the way back
// is c to b, then b to a; the other way round, b to a would come while the file is still at c.
QList<Move> reversedMoves(const QList<Move>& moves)
{
    QList<Move> back;
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        back.append(it->reversed());
    return back;
}

// Depends on XDG_DATA_HOME being set for the test process, as the variable is read without a
// fallback.
QString trashFolder()
{
    return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash");
}

TEST(RecordingFilesApply, WhenTheThirdOfFiveMovesFailsTheFirstTwoGoBack)
{
    test::LibraryFolder folder;
    QList<Move> moves;
    for (int i = 1; i <= 5; ++i) {
        // Each file holds its own number, so that the content shows which file ended up under a
        // name.
        folder.make(QString("old %1.m4a").arg(i), QByteArray::number(i));
        moves.append({folder.file(QString("old %1.m4a").arg(i)), folder.file(QString("new %1.m4a").arg(i))});
    }
    // Blocks the third move, by which time files 1 and 2 already have their new names and must be
    // moved back.
    folder.make("new 3.m4a", "in the way");
    try {
        RecordingFiles::apply(moves);
        FAIL() << "no error thrown";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), EEXIST);
        // The error names the file that couldn't be moved, not the one in its way.
        EXPECT_EQ(error.path(), folder.file("old 3.m4a"));
    }
    EXPECT_EQ(folder.names(), QStringList({"new 3.m4a", "old 1.m4a", "old 2.m4a", "old 3.m4a", "old 4.m4a",
                                           "old 5.m4a"}));
    EXPECT_EQ(folder.read("old 1.m4a"), "1");
    EXPECT_EQ(folder.read("new 3.m4a"), "in the way");
}

TEST(RecordingFilesTrash, AFailureOnTheSecondFileLeavesEveryFileWhereItWas)
{
    test::LibraryFolder folder;
    const QStringList files = {folder.make("a.m4a", "a"), folder.make("b.txt", "b"), folder.make("c.md", "c")};
    int calls = 0;
    // Stands in for the trashing of a single file: the first call really puts a.m4a in the trash,
    // the second throws before touching b.txt. There is thus one real move to undo.
    const auto failingSecond = [&](const QString& path) {
        if (++calls == 2)
            throw FileError(FileError::Operation::trash, path, EACCES);
        return RecordingFiles::systemTrash(path);
    };
    EXPECT_THROW(RecordingFiles::trash(files, failingSecond), FileError);
    // The third file is not tried after the failure.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(folder.names(), QStringList({"a.m4a", "b.txt", "c.md"}));
    EXPECT_EQ(folder.read("a.m4a"), "a");
    EXPECT_TRUE(QDir(trashFolder() + "/files").isEmpty());
    // The first file's .trashinfo record must go too, or the trash would list a file it no longer
    // holds.
    EXPECT_TRUE(QDir(trashFolder() + "/info").isEmpty());
}

TEST(RecordingFilesTrash, PuttingBackRestoresNamesAndRemovesTheTrashInfo)
{
    test::LibraryFolder folder;
    const QString base = "2026-09-24 10.00 Teams meeting";
    folder.make(base + ".m4a", "audio");
    folder.make(base + " - Microphone.m4a", "mic");
    folder.make(base + ".txt", "Teams meeting\n");
    const auto item = RecordingFiles::item(folder.file(base + ".m4a"));
    ASSERT_TRUE(item);
    // The recording, its microphone track and its transcript, found together from the recording's
    // path.
    ASSERT_EQ(item->allFiles().size(), 3);

    const auto moves = RecordingFiles::trash(item->allFiles());
    ASSERT_EQ(moves.size(), 3);
    EXPECT_TRUE(folder.names().isEmpty());
    for (const Move& move : moves) {
        EXPECT_TRUE(move.to.startsWith(trashFolder() + "/files/")) << move.to.toStdString();
        EXPECT_TRUE(QFile::exists(move.to));
        // Named after the file as it is called in the trash, which can differ from its old name
        // when that was taken there.
        const QString info = trashFolder() + "/info/" + QFileInfo(move.to).fileName() + ".trashinfo";
        EXPECT_TRUE(QFile::exists(info)) << info.toStdString();
    }

    RecordingFiles::apply(reversedMoves(moves));
    EXPECT_EQ(folder.names(), QStringList({base + " - Microphone.m4a", base + ".m4a", base + ".txt"}));
    EXPECT_EQ(folder.read(base + " - Microphone.m4a"), "mic");
    EXPECT_TRUE(QDir(trashFolder() + "/files").isEmpty());
    EXPECT_TRUE(QDir(trashFolder() + "/info").isEmpty());
}

TEST(RecordingFilesTrash, APutBackThatFailsLeavesTheTrashAsItWas)
{
    test::LibraryFolder folder;
    const QStringList files = {folder.make("a.m4a"), folder.make("b.m4a")};
    const auto moves = RecordingFiles::trash(files);
    // Takes the place that the first trashed file would return to.
    folder.make("a.m4a", "a new file");
    // The last move goes back first and succeeds; the first can't and undoes it.
    EXPECT_THROW(RecordingFiles::apply(reversedMoves(moves)), FileError);
    EXPECT_EQ(folder.names(), QStringList({"a.m4a"}));
    EXPECT_EQ(folder.read("a.m4a"), "a new file");
    // b.m4a had left the trash for a moment, so both the file and its record have to be there
    // again.
    for (const Move& move : moves) {
        EXPECT_TRUE(QFile::exists(move.to));
        EXPECT_TRUE(QFile::exists(trashFolder() + "/info/" + QFileInfo(move.to).fileName() + ".trashinfo"));
    }
}

TEST(RecordingFilesTitleLine, RewritesOnlyAFirstLineThatIsTheOldTitle)
{
    test::LibraryFolder folder;
    const QString edited = folder.make("edited.txt", "My own heading\nText\n");
    // An edited heading is the user's own text: no revision comes back and the file stays as it
    // is.
    EXPECT_FALSE(RecordingFiles::retitleTranscript(edited, "Teams meeting", "Weekly sync"));
    EXPECT_EQ(folder.read("edited.txt"), "My own heading\nText\n");

    const QString single = folder.make("single.txt", "Teams meeting");
    const auto revision = RecordingFiles::retitleTranscript(single, "Teams meeting", "Weekly sync");
    ASSERT_TRUE(revision);
    // The revision holds the file's whole text before and after. Here the title is all there is,
    // without a line end.
    EXPECT_EQ(*revision, (FileRevision{single, "Teams meeting", "Weekly sync"}));
    EXPECT_EQ(folder.read("single.txt"), "Weekly sync");

    const QString crlf = folder.make("crlf.txt", "Teams meeting\r\nDate: today\r\n");
    EXPECT_TRUE(RecordingFiles::retitleTranscript(crlf, "Teams meeting", "Weekly sync"));
    // The line end stays CRLF; just the title in front of it changes.
    EXPECT_EQ(folder.read("crlf.txt"), "Weekly sync\r\nDate: today\r\n");

    // U+2028, the Unicode line separator, ends the first line as well and is kept.
    const QString separator = folder.make("separator.txt", QString("Teams meeting\u2028rest").toUtf8());
    EXPECT_TRUE(RecordingFiles::retitleTranscript(separator, "Teams meeting", "Weekly sync"));
    EXPECT_EQ(folder.read("separator.txt"), QString("Weekly sync\u2028rest"));

    // A missing transcript gives no revision rather than an error.
    EXPECT_FALSE(RecordingFiles::retitleTranscript(folder.file("missing.txt"), "Teams meeting", "Weekly sync"));
}

} // namespace
} // namespace pm
