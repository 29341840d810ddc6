/*
 * Follows a note, kept as an extended attribute on a transcript, through a rename that also
 * changes the file's title line. The note is put on before the files change and taken off
 * afterwards. If the work is cut short it stays behind, and settling the file, directly or through
 * the next listing of the folder, uses it to bring the title line in step with the name the
 * recording has by then. The tests work on real files and check the text as well as the note.
 */
#include "Library/EventLoopWaiting.h"
#include "Library/LibraryTestFiles.h"
#include "Library/TitleLineNotes.h"
#include "Platform/FileDates.h"
#include "Platform/Xattr.h"

#include <gtest/gtest.h>

namespace pm::title_line_notes_test {

using namespace pm::test;

namespace {

constexpr char kOld[] = "2026-09-24 10.00 Teams meeting";
constexpr char kNew[] = "2026-09-24 10.00 Weekly sync";

bool isNoted(const QString& path)
{
    return Xattr::get(path, QString::fromLatin1(TitleLineNotes::kAttribute)).has_value();
}

} // namespace

TEST(TitleLineNotesTest, ANotedTitleLineFollowsTheNameItsRecordingHasNow)
{
    const struct {
        const char* what;
        bool noted;
        QString text;
        QString name;   // the recording's base name when the listing reads the file
        // The note names both titles, and a first line equal to either becomes `name`: text
        // opening with kNew under the name kOld goes back to kOld, as after an undo. A first line
        // matching neither is the user's own and stays. The line break, \r\n or \n, and the text
        // after it are kept.
        QString after;
    } cases[] = {
        {"cut after the moves", true, QString(kOld) + "\n\nAnn: Hi.\n", kNew, QString(kNew) + "\n\nAnn: Hi.\n"},
        {"cut after the rewrite", true, QString(kNew) + "\n\nAnn: Hi.\n", kNew, QString(kNew) + "\n\nAnn: Hi.\n"},
        {"an undo cut before its moves", true, QString(kNew) + "\r\nAnn: Hi.", kOld, QString(kOld) + "\r\nAnn: Hi."},
        {"renamed elsewhere since", true, kOld, "Budget", "Budget"},
        {"a line the user wrote", true, "Our weekly sync\nAnn: Hi.\n", kNew, "Our weekly sync\nAnn: Hi.\n"},
        {"no note", false, QString(kOld) + "\nAnn: Hi.\n", kNew, QString(kOld) + "\nAnn: Hi.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryFolder folder;
        const QString path = folder.make("transcript.txt", c.text.toUtf8());
        // A second attribute shows that the rewrite keeps what else is attached to the file;
        // putting a fresh file in its place without copying attributes would lose it.
        ASSERT_EQ(Xattr::set(path, "com.northwick.parleyminder.role", "transcript"), 0);
        if (c.noted)
            TitleLineNotes::write({path}, kOld, kNew);

        const std::optional<FileRevision> revision = TitleLineNotes::settle(path, c.name);

        EXPECT_EQ(folder.read("transcript.txt"), c.after);
        const std::optional<FileRevision> expected
            = c.after == c.text ? std::nullopt : std::optional(FileRevision{path, c.text, c.after});
        EXPECT_EQ(revision, expected);
        // The note goes even when the line was left alone, so it can't act on a later rename.
        EXPECT_FALSE(isNoted(path));
        EXPECT_EQ(Xattr::get(path, "com.northwick.parleyminder.role"), QByteArray("transcript"));
    }
}

TEST(TitleLineNotesTest, TheNotesLastWhileTheFilesChangeAndGoWhereverTheyEnd)
{
    LibraryFolder folder;
    const QString before = folder.make(QString(kOld) + ".txt", QByteArray(kOld) + "\n");
    const QString after = folder.file(QString(kNew) + ".txt");
    const QList<RecordingFiles::Move> moves{{before, after}};

    bool notedMeanwhile = false;
    TitleLineNotes::noted({before}, kOld, kNew, moves, [&] {
        // Has to be looked up before apply, which moves the file away from this path. The
        // attribute travels with the file, so afterwards the test looks for it under the new name.
        notedMeanwhile = isNoted(before);
        RecordingFiles::apply(moves);
    });
    EXPECT_TRUE(notedMeanwhile);
    EXPECT_FALSE(isNoted(after));

    // The folder "missing" was never made, so the move fails and the exception passes out of
    // noted. The file is still at `after`, and the note must be gone from there all the same.
    const QList<RecordingFiles::Move> blocked{{after, folder.file("missing/x.txt")}};
    EXPECT_ANY_THROW(TitleLineNotes::noted({after}, kNew, kOld, blocked, [&] { RecordingFiles::apply(blocked); }));
    EXPECT_FALSE(isNoted(after));
}

TEST(TitleLineNotesTest, TheNextListingFinishesARenameCutShortAndSweepsLeftTemporaries)
{
    LibraryFolder folder;
    // Killed after its moves: the files bear the new name, their title lines the old one.
    folder.make(QString(kNew) + ".m4a", "mix");
    const QString transcript = folder.make(QString(kNew) + ".txt", QByteArray(kOld) + "\n\nAnn: Hi.\n");
    const QString edit = folder.make(QString(kNew) + " - Short.txt", QByteArray(kOld) + "\nEdited: short\n");
    TitleLineNotes::write({transcript, edit}, kOld, kNew);
    // The two leftovers have names of the same form and differ in age: the one dated 90 seconds
    // back is swept, the one just made may belong to a write still running and stays.
    const QString left = folder.make(".writing-Ab12Cd", QDateTime::currentDateTime().addSecs(-90), "half");
    const QString running = folder.make(".writing-Ef34Gh", "still being written");

    RecordingLibrary library(folder.path(), 0.5);
    library.setLinksRecordings(true);
    library.refresh();
    ASSERT_TRUE(waitUntil([&] { return library.listingCount() > 0 && !library.isRefreshing(); }, 30000));

    EXPECT_EQ(folder.read(QString(kNew) + ".txt"), QString(kNew) + "\n\nAnn: Hi.\n");
    EXPECT_EQ(folder.read(QString(kNew) + " - Short.txt"), QString(kNew) + "\nEdited: short\n");
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(running));
    ASSERT_EQ(library.items().size(), 1);
    // Listed as the files are after the rewrite.
    EXPECT_EQ(library.items().first().transcriptModified, FileDates::modificationDate(transcript));
    EXPECT_EQ(library.items().first().edits.value(0).modified, FileDates::modificationDate(edit));
}

} // namespace pm::title_line_notes_test
