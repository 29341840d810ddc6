/*
 * Checks how the files of a folder become a list of recordings: which files count, their order,
 * titles and dates, and which tracks, transcripts, edited copies and answers go to which
 * recording. ListingFixture builds one mixed folder, and three checks look at different sides of
 * its listing. The other listing checks build a small folder each, for one rule at a time. Files
 * are given explicit modification times where order or dates depend on them. The last check works
 * on an Item directly, without a folder.
 */
#include "LibraryTestFiles.h"
#include "Library/RecordingLibrary.h"

#include <QFile>
#include <unistd.h>

namespace pm {
namespace {

using test::local;
using Kind = RecordedTrack::Kind;

// Keeps the list's order, so a single comparison checks both which recordings are listed and how
// they are sorted.
QStringList baseNames(const QList<RecordingLibrary::Item>& items)
{
    QStringList names;
    for (const auto& item : items)
        names.append(item.baseName());
    return names;
}

// The result points into the given list, so that list must outlive it; a null result means no
// recording has that base name. Callers keep the list in a local and assert the pointer before
// using it.
const RecordingLibrary::Item* find(const QList<RecordingLibrary::Item>& items, const QString& base)
{
    for (const auto& item : items) {
        if (item.baseName() == base)
            return &item;
    }
    return nullptr;
}

// SetUp runs again for each check, so none sees a folder another has touched.
class ListingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One recording with both of its tracks and a transcript. The transcript is dated 14:30,
        // later than the audio, so the two times can be told apart.
        const QString meet = QStringLiteral("2026-09-26 14.03 Google Meet");
        m_folder.make(meet + ".m4a", local(2026, 9, 26, 14, 3));
        m_folder.make(meet + " - Microphone.m4a", local(2026, 9, 26, 14, 3));
        m_folder.make(meet + " - System Audio.m4a", local(2026, 9, 26, 14, 3));
        m_folder.make(meet + ".txt", local(2026, 9, 26, 14, 30), "Google Meet\n");
        // A second recording of the same minute. Its track carries the number at the very end,
        // "Microphone 2", and still has to find its way to "Google Meet 2".
        m_folder.make(meet + " 2.m4a", local(2026, 9, 26, 14, 40));
        m_folder.make(meet + " - Microphone 2.m4a", local(2026, 9, 26, 14, 40));
        m_folder.make("2026-09-25 09.30 Zoom.m4a", local(2026, 9, 25, 9, 30));
        // There is no "Microsoft Teams.m4a" for this track to belong to, so it is listed as a
        // recording under its full name.
        m_folder.make("2026-09-24 08.00 Microsoft Teams - System Audio.m4a", local(2026, 9, 24, 8, 0));
        // An extension in capitals counts as well, and the URL must keep it as written.
        m_folder.make("2026-09-23 17.45 Slack.M4A", local(2026, 9, 23, 17, 45));
        m_folder.make("2026-09-23 17.45 Slack.txt", local(2026, 9, 23, 18, 0));
        // Listed in spite of its contents: a listing goes by names and doesn't open the audio.
        m_folder.make("2026-09-22 10.00 Broken.m4a", local(2026, 9, 22, 10, 0), "not audio");
        // No date in the name, so the date has to come from the file.
        m_folder.make("Interview.m4a", local(2026, 9, 20, 12, 0));
        // Nothing from here on may be listed: a text without a recording, a picture, a hidden
        // file, a file in a subfolder, a folder named like a recording, and a link.
        m_folder.make("notes.txt");
        m_folder.make("cover.png");
        m_folder.make(".hidden.m4a");
        QDir(m_folder.path()).mkpath("Sub");
        m_folder.make("Sub/2026-09-21 10.00 Nested.m4a");
        // The folder and the link below are dated after all real recordings, so if either were
        // listed it would come first.
        QDir(m_folder.path()).mkpath("2026-09-28 10.00 Folder.m4a");
        QFile::link(m_folder.file("2026-09-25 09.30 Zoom.m4a"), m_folder.file("2026-09-27 10.00 Link.m4a"));
    }

    test::LibraryFolder m_folder;
};

TEST_F(ListingFixture, ListsExactlyTheRecordingsNewestFirstWithTheirTitles)
{
    // The path is written in a roundabout way on purpose; it must list like the plain one.
    const auto listing = RecordingLibrary::list(m_folder.path() + "/./");
    EXPECT_EQ(listing.status, RecordingLibrary::Status::ready());
    // Both Google Meet recordings are dated 14:03 by name. The file times, 14:40 and 14:03, break
    // the tie and put "2" first.
    EXPECT_EQ(baseNames(listing.items),
              QStringList({"2026-09-26 14.03 Google Meet 2", "2026-09-26 14.03 Google Meet", "2026-09-25 09.30 Zoom",
                           "2026-09-24 08.00 Microsoft Teams - System Audio", "2026-09-23 17.45 Slack",
                           "2026-09-22 10.00 Broken", "Interview"}));
    QStringList titles;
    for (const auto& item : listing.items)
        titles.append(item.title);
    // A title is the base name without its leading date and time. "Interview" has none, so both
    // are the same.
    EXPECT_EQ(titles, QStringList({"Google Meet 2", "Google Meet", "Zoom", "Microsoft Teams - System Audio", "Slack",
                                   "Broken", "Interview"}));
}

TEST_F(ListingFixture, GivesDatesFromNamesElseFromTheFile)
{
    const auto items = RecordingLibrary::list(m_folder.path()).items;
    // Stops here on another size, because the loop below indexes both lists by position.
    ASSERT_EQ(items.size(), 7);
    // The first two are both 14:03, although the file of "Google Meet 2" was modified at 14:40:
    // the name wins. The last date, 12:00 on the 20th, is that of Interview's file.
    const QList<QDateTime> expected = {local(2026, 9, 26, 14, 3), local(2026, 9, 26, 14, 3), local(2026, 9, 25, 9, 30),
                                       local(2026, 9, 24, 8, 0),  local(2026, 9, 23, 17, 45), local(2026, 9, 22, 10, 0),
                                       local(2026, 9, 20, 12, 0)};
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].date, expected[i]) << items[i].title.toStdString();
    EXPECT_EQ(items[6].stamp.size, 1);
    EXPECT_EQ(items[6].stamp.modified, local(2026, 9, 20, 12, 0));
}

TEST_F(ListingFixture, AttachesTracksAndTranscripts)
{
    // Listed with a trailing slash, while the expected URLs are built without one: the slash must
    // not turn up doubled in them.
    const auto items = RecordingLibrary::list(m_folder.path() + "/").items;
    const auto* meet = find(items, "2026-09-26 14.03 Google Meet");
    const auto* meet2 = find(items, "2026-09-26 14.03 Google Meet 2");
    const auto* slack = find(items, "2026-09-23 17.45 Slack");
    ASSERT_TRUE(meet && meet2 && slack);
    const QString base = m_folder.file("2026-09-26 14.03 Google Meet");
    EXPECT_EQ(meet->url, base + ".m4a");
    EXPECT_EQ(meet->tracks, QList<RecordingLibrary::Track>({{Kind::microphone, base + " - Microphone.m4a"},
                                                             {Kind::systemAudio, base + " - System Audio.m4a"}}));
    // "Microphone 2" goes to "Google Meet 2" alone; the first recording's tracks above don't
    // include it.
    EXPECT_EQ(meet2->tracks, QList<RecordingLibrary::Track>({{Kind::microphone, base + " - Microphone 2.m4a"}}));
    EXPECT_EQ(meet->transcriptModified, local(2026, 9, 26, 14, 30));
    EXPECT_FALSE(meet2->hasTranscript());
    EXPECT_TRUE(slack->hasTranscript());
    EXPECT_EQ(slack->url, m_folder.file("2026-09-23 17.45 Slack.M4A"));
    // The recording itself comes first, then the files that go with it.
    EXPECT_EQ(slack->allFiles(), QStringList({slack->url, m_folder.file("2026-09-23 17.45 Slack.txt")}));
    for (const auto& item : items) {
        // A listing leaves the duration open; the live library fills it in later.
        EXPECT_FALSE(item.duration.has_value());
        // Comparing addresses works because find returned pointers into this same list.
        if (&item != meet && &item != meet2) {
            EXPECT_TRUE(item.tracks.isEmpty()) << item.title.toStdString();
        }
        EXPECT_TRUE(item.edits.isEmpty());
    }
}

// Numbered as a rename numbers them: the plain name first, then by number.
TEST(RecordingLibraryListing, OrdersTracksByKindThenByTheirNumbers)
{
    test::LibraryFolder folder;
    // Made in mixed order, and sorted as text "10" would come before "2". The kind goes first, so
    // "Microphone 10" still precedes the unnumbered "System Audio".
    for (const char* name : {"X.m4a", "X - System Audio 2.m4a", "X - Microphone 10.m4a", "X - Microphone 2.m4a",
                             "X - System Audio.m4a", "X - Microphone.m4a"})
        folder.make(name);
    const auto items = RecordingLibrary::list(folder.path()).items;
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].tracks, QList<RecordingLibrary::Track>({{Kind::microphone, folder.file("X - Microphone.m4a")},
                                                                {Kind::microphone, folder.file("X - Microphone 2.m4a")},
                                                                {Kind::microphone, folder.file("X - Microphone 10.m4a")},
                                                                {Kind::systemAudio, folder.file("X - System Audio.m4a")},
                                                                {Kind::systemAudio, folder.file("X - System Audio 2.m4a")}}));
}

TEST(RecordingLibraryListing, GivesTheFolderStatus)
{
    test::LibraryFolder folder;
    EXPECT_EQ(RecordingLibrary::list(folder.file("absent")).status, RecordingLibrary::Status::missingFolder());
    // A path that leads to a file counts as a missing folder too.
    const QString file = folder.make("plain.m4a");
    EXPECT_EQ(RecordingLibrary::list(file).status, RecordingLibrary::Status::missingFolder());
    QDir(folder.path()).mkpath("empty");
    const auto empty = RecordingLibrary::list(folder.file("empty"));
    // An empty folder is ready with no items, which sets it apart from a missing one.
    EXPECT_EQ(empty.status, RecordingLibrary::Status::ready());
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_TRUE(RecordingLibrary::list(file).items.isEmpty());
}

// Registered once more to run unprivileged: root may open any folder.
TEST(RecordingLibraryListingUnprivileged, FolderThatCantBeOpenedIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root can open every folder; checked by the unprivileged run";
    test::LibraryFolder folder;
    QDir(folder.path()).mkpath("locked");
    folder.make("locked/2026-09-26 14.03 Call.m4a");
    // The owner keeps the right to write but not to read or enter the folder, so opening it fails.
    ASSERT_TRUE(QFile::setPermissions(folder.file("locked"), QFileDevice::WriteOwner));
    const auto listing = RecordingLibrary::list(folder.file("locked"));
    // The rights are given back before the results are checked, since the folder's contents can't
    // be deleted while it is locked.
    QFile::setPermissions(folder.file("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(listing.status, RecordingLibrary::Status::accessDenied());
    EXPECT_TRUE(listing.items.isEmpty());
}

TEST(RecordingLibraryListing, OrdersRecordingsOfOneMinuteByCreationThenName)
{
    test::LibraryFolder folder;
    // Both names say 14.03. The files say 14:30 and 14:10, so "X" comes before "X 2": the file's
    // time is compared before the name.
    folder.make("2026-09-26 14.03 X.m4a", local(2026, 9, 26, 14, 30));
    folder.make("2026-09-26 14.03 X 2.m4a", local(2026, 9, 26, 14, 10));
    EXPECT_EQ(baseNames(RecordingLibrary::list(folder.path()).items),
              QStringList({"2026-09-26 14.03 X", "2026-09-26 14.03 X 2"}));

    // Now all three files share 14:10 and the name decides, in descending order with digits read
    // as a number: 10, then 2, then the plain name.
    FileDates::setModificationDate(folder.file("2026-09-26 14.03 X.m4a"), local(2026, 9, 26, 14, 10));
    folder.make("2026-09-26 14.03 X 10.m4a", local(2026, 9, 26, 14, 10));
    EXPECT_EQ(baseNames(RecordingLibrary::list(folder.path()).items),
              QStringList({"2026-09-26 14.03 X 10", "2026-09-26 14.03 X 2", "2026-09-26 14.03 X"}));
}

TEST(RecordingLibraryListing, PicksEditedCopiesAndAnswers)
{
    test::LibraryFolder folder;
    folder.make("X.m4a");
    folder.make("X.txt");
    // Differs from the transcript in case only. It must not appear as an edited copy, nor among
    // the recording's files.
    folder.make("X.TXT");
    folder.make("X - Clean.txt");
    // The name after the separator is empty, so this is no edited copy.
    folder.make("X - .txt");
    folder.make("X - Summary.md");
    folder.make("X - notes 10.md");
    folder.make("X - notes 9.md");
    // No recording "Y" exists, and a text doesn't make one: the list stays at one item.
    folder.make("Y - Orphan.txt");
    const auto items = RecordingLibrary::list(folder.path()).items;
    ASSERT_EQ(items.size(), 1);
    const auto& x = items[0];
    EXPECT_TRUE(x.hasTranscript());
    ASSERT_EQ(x.edits.size(), 1);
    EXPECT_EQ(x.edits[0].name, "Clean");
    EXPECT_EQ(x.edits[0].url, folder.file("X - Clean.txt"));
    QStringList answers;
    for (const auto& answer : x.analyses)
        answers.append(answer.name);
    // Answers are the .md files, sorted like companions: numbers by value and before letters.
    EXPECT_EQ(answers, QStringList({"notes 9", "notes 10", "Summary"}));
    // The order is recording, transcript, edited copies, answers. "X.TXT" and "X - .txt" are
    // missing on purpose: what isn't attached isn't among the recording's files.
    EXPECT_EQ(x.allFiles(), QStringList({folder.file("X.m4a"), folder.file("X.txt"), folder.file("X - Clean.txt"),
                                         folder.file("X - notes 9.md"), folder.file("X - notes 10.md"),
                                         folder.file("X - Summary.md")}));
}

// A companion goes to the longest recording name that begins it, so that renaming or
// trashing "A" never takes the files of "A - B" along.
TEST(RecordingLibraryListing, AttachesACompanionToTheLongestRecordingNameOnly)
{
    test::LibraryFolder folder;
    folder.make("A.m4a");
    folder.make("A - B.m4a");
    // Could be read as the transcript of "A - B" or as an edited copy "B" of "A". It must be the
    // first, and not both.
    folder.make("A - B.txt");
    folder.make("A - B - Summary.md");
    folder.make("A - B - Clean.txt");
    folder.make("A - Notes.md");
    const auto items = RecordingLibrary::list(folder.path()).items;
    const auto* a = find(items, "A");
    const auto* ab = find(items, "A - B");
    ASSERT_TRUE(a && ab);
    EXPECT_FALSE(a->hasTranscript());
    EXPECT_TRUE(ab->hasTranscript());
    EXPECT_TRUE(a->edits.isEmpty());
    ASSERT_EQ(a->analyses.size(), 1);
    EXPECT_EQ(a->analyses[0].name, "Notes");
    ASSERT_EQ(ab->analyses.size(), 1);
    EXPECT_EQ(ab->analyses[0].name, "Summary");
    ASSERT_EQ(ab->edits.size(), 1);
    EXPECT_EQ(ab->edits[0].name, "Clean");
}

TEST(RecordingLibraryListing, GivesATrackToItsFirstCandidateThatIsARecording)
{
    test::LibraryFolder folder;
    folder.make("X.m4a");
    // A numbered track is tried on "X 2" first and then on "X". There is no "X 2" here, so "X"
    // gets it.
    folder.make("X - Microphone 2.m4a");
    folder.make("X - Microphone 2 - System Audio.m4a");
    folder.make("Y - Microphone 3.m4a");
    folder.make("Z.m4a");
    folder.make("Z - System Audio 3.m4a");
    const auto items = RecordingLibrary::list(folder.path()).items;
    // Six files, two of which are attached as tracks, leave four recordings.
    EXPECT_EQ(items.size(), 4);
    const auto* x = find(items, "X");
    const auto* z = find(items, "Z");
    ASSERT_TRUE(x && z);
    EXPECT_EQ(x->tracks, QList<RecordingLibrary::Track>({{Kind::microphone, folder.file("X - Microphone 2.m4a")}}));
    EXPECT_EQ(z->tracks, QList<RecordingLibrary::Track>({{Kind::systemAudio, folder.file("Z - System Audio 3.m4a")}}));
    // Its only candidate owner is itself a track name: a recording of its own.
    const auto* nested = find(items, "X - Microphone 2 - System Audio");
    ASSERT_TRUE(nested);
    EXPECT_TRUE(nested->tracks.isEmpty());
    // With neither "Y 3" nor "Y" in the folder, the track stands alone and keeps its whole name as
    // its title.
    const auto* orphan = find(items, "Y - Microphone 3");
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->title, "Y - Microphone 3");
}

// addingEdit returns the item with the copy put in by name. A copy with a URL already present
// takes the old one's place, so the count stays at three below and just the modification date
// changes.
TEST(RecordingLibraryItem, AddingAnEditReplacesByURLAndKeepsNameOrder)
{
    RecordingLibrary::Item item;
    item.url = "/r/X.m4a";
    item.edits = {{"Brief", "/r/X - Brief.txt", {}}, {"Notes", "/r/X - Notes.txt", {}}};
    const auto withClean = item.addingEdit({"Clean", "/r/X - Clean.txt", {}});
    QStringList names;
    for (const auto& edit : withClean.edits)
        names.append(edit.name);
    EXPECT_EQ(names, QStringList({"Brief", "Clean", "Notes"}));
    const QDateTime later = local(2026, 10, 1, 9, 0);
    const auto replaced = withClean.addingEdit({"Clean", "/r/X - Clean.txt", later});
    ASSERT_EQ(replaced.edits.size(), 3);
    EXPECT_EQ(replaced.edits[1].modified, later);

    // Added as 10, then 2, and sorted as 2, then 10: the order follows the number, not the order
    // of adding.
    RecordingLibrary::Item parts;
    parts = parts.addingEdit({"Part 10", "/r/10", {}}).addingEdit({"Part 2", "/r/2", {}});
    EXPECT_EQ(parts.edits[0].name, "Part 2");
    EXPECT_EQ(parts.edits[1].name, "Part 10");
}

} // namespace
} // namespace pm
