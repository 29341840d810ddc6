/*
 * Checks how a recording's rename is planned: an item found in a folder and a new title give a
 * list of moves for its files and the item as it will look afterwards. A title that won't do is
 * refused by throwing while planning, before files have moved. The moves take effect when the plan
 * is applied, and the transcript's title line is rewritten after that, at its new path. Further
 * tests cover the rules for names and the numbering of tracks.
 */
#include "LibraryTestFiles.h"
#include "Library/RecordingFiles.h"

namespace pm {
namespace {

using Problem = RecordingFiles::NameProblem;

// A recording with two tracks, a transcript and a summary: five files that belong together because
// their names begin with the same base name.
class TeamsMeeting : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* suffix : {".m4a", " - Microphone.m4a", " - System Audio.m4a", " - Summary.md"})
            m_folder.make(kBase + suffix);
        // The first line equals the title, which is what lets retitling recognise and replace it.
        m_folder.make(kBase + ".txt", "Teams meeting\nDate: 24 September 2026\n\nMe: hello\n");
    }

    // Reads the folder anew on each call, under the old name, so it is of use just until a plan
    // has been applied. If nothing is found the check fails and an empty item is returned, as
    // ASSERT can't be used in a function that returns a value.
    RecordingLibrary::Item item() const
    {
        const auto found = RecordingFiles::item(m_folder.file(kBase + ".m4a"));
        EXPECT_TRUE(found.has_value());
        return found.value_or(RecordingLibrary::Item{});
    }

    // Gives the new names in the plan's order, unsorted, and checks on the way that each
    // destination lies directly in the folder.
    QStringList renamedNames(const RecordingFiles::Renaming& plan) const
    {
        QStringList names;
        for (const auto& move : plan.moves) {
            EXPECT_EQ(QFileInfo(move.to).path(), m_folder.path());
            names.append(QFileInfo(move.to).fileName());
        }
        return names;
    }

    const QString kBase = QStringLiteral("2026-09-24 10.00 Teams meeting");
    test::LibraryFolder m_folder;
};

TEST_F(TeamsMeeting, RenamingMovesEveryFileAndRewritesTheTitleLine)
{
    const auto original = item();
    ASSERT_EQ(original.allFiles().size(), 5);
    const auto plan = RecordingFiles::renaming(original, "Weekly sync");
    const QString base = "2026-09-24 10.00 Weekly sync";
    // The plan goes recording, tracks, transcript, summary. The folder listing further down is
    // sorted by name instead, where " - " comes before "." and puts the tracks and the summary
    // first.
    EXPECT_EQ(renamedNames(plan), QStringList({base + ".m4a", base + " - Microphone.m4a", base + " - System Audio.m4a",
                                               base + ".txt", base + " - Summary.md"}));
    EXPECT_EQ(plan.renamed.title, "Weekly sync");
    EXPECT_EQ(plan.renamed.date, original.date);

    RecordingFiles::apply(plan.moves);
    // Must follow the moves, since it opens the transcript at its new path. The old title is
    // passed along to be compared with the first line.
    const auto revision = RecordingFiles::retitleTranscript(plan.renamed.transcriptURL(), original.title,
                                                            plan.renamed.title);
    ASSERT_TRUE(revision.has_value());
    EXPECT_EQ(m_folder.names(), QStringList({base + " - Microphone.m4a", base + " - Summary.md",
                                             base + " - System Audio.m4a", base + ".m4a", base + ".txt"}));
    EXPECT_EQ(m_folder.read(base + ".txt"), "Weekly sync\nDate: 24 September 2026\n\nMe: hello\n");
    // The revision keeps the whole earlier text, not just the replaced line.
    EXPECT_EQ(revision->before, "Teams meeting\nDate: 24 September 2026\n\nMe: hello\n");
    // Listed again, the recording is the one the plan foresaw (its transcript just rewritten).
    const auto relisted = RecordingFiles::item(plan.renamed.url);
    ASSERT_TRUE(relisted);
    EXPECT_EQ(relisted->allFiles(), plan.renamed.allFiles());
    EXPECT_EQ(relisted->title, "Weekly sync");
    EXPECT_EQ(relisted->date, original.date);
}

TEST_F(TeamsMeeting, SameTitleMovesNothingButAnotherCaseMovesEverything)
{
    // Spaces around the title are trimmed before it is compared, so this is the title the
    // recording already has.
    EXPECT_TRUE(RecordingFiles::renaming(item(), " Teams meeting ").moves.isEmpty());
    EXPECT_EQ(RecordingFiles::renaming(item(), "teams MEETING").moves.size(), 5);
}

TEST_F(TeamsMeeting, ATakenFileNameRefusesTheRenameBeforeAnyMove)
{
    // Clashes with the summary's new name alone, while "2026-09-24 10.00 Budget.m4a" is free.
    // Checking the recording's own file would not be enough.
    m_folder.make("2026-09-24 10.00 Budget - Summary.md");
    const QStringList before = m_folder.names();
    try {
        RecordingFiles::renaming(item(), "Budget");
        FAIL() << "no problem thrown";
    } catch (const Problem& problem) {
        EXPECT_EQ(problem, Problem(Problem::Case::taken, "2026-09-24 10.00 Budget - Summary.md"));
        EXPECT_EQ(problem.localizedDescription(),
                  "“2026-09-24 10.00 Budget - Summary.md” is already in the recordings folder.");
    }
    EXPECT_EQ(m_folder.names(), before);
}

TEST_F(TeamsMeeting, RefusesAFileNameOverTwoHundredFiftyFiveBytes)
{
    // The longest file of the recording is its system-audio track.
    const QString fixed = "2026-09-24 10.00 " + QString(" - System Audio.m4a");
    // The date prefix takes 17 bytes and the track ending 19, so a limit of 255 leaves 219 for the
    // title.
    const int room = RecordingFiles::kMaximumFileNameBytes - int(fixed.toUtf8().size());
    // 109 times é and one a: 219 bytes but just 110 characters, so a limit counted in characters
    // would let far too much through. One more a makes the name 256 bytes.
    const QString fits = QString(room / 2, QChar(0x00E9)) + QString(room % 2, u'a');   // é: two bytes
    EXPECT_NO_THROW(RecordingFiles::renaming(item(), fits));
    try {
        RecordingFiles::renaming(item(), fits + "a");
        FAIL() << "no problem thrown";
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.kind(), Problem::Case::tooLong);
        EXPECT_EQ(problem.localizedDescription(), "That name is too long.");
    }
}

// A companion's name that didn't come from a listing must not carry a move out of the folder.
TEST_F(TeamsMeeting, NoPlannedMoveLeavesTheFolder)
{
    // The companion's name becomes part of the new file name, where "../../" would lead two
    // folders up.
    const auto escaping = item().addingEdit({"../../Escaped", m_folder.file(kBase + " - ../../Escaped.txt"), {}});
    EXPECT_THROW(RecordingFiles::renaming(escaping, "Weekly sync"), Problem);
    // A null character ends a path for the system's C functions, so the file would be named by
    // what stands before it.
    const auto cut = item().addingEdit({QString("Cut") + QChar(0) + "short", m_folder.file(kBase + " - x.txt"), {}});
    EXPECT_THROW(RecordingFiles::renaming(cut, "Weekly sync"), Problem);
}

// A title as typed, the file name without its ending that results from it, and the expected
// problem, or none if both will do.
struct ProblemCase {
    QString title;
    QString baseName;
    std::optional<Problem::Case> problem;
};

TEST(RecordingFilesNames, EachProblemHasItsMessageAndItsCaseName)
{
    const struct {
        // Just "taken" is given a file name, which appears in its message but not in its case
        // name.
        Problem problem;
        QString message;
        QString name;
    } cases[] = {
        {Problem(Problem::Case::taken, "X.m4a"), "“X.m4a” is already in the recordings folder.",
         "RecordingFiles.NameProblem.taken"},
        {Problem(Problem::Case::empty), "Enter a name.", "RecordingFiles.NameProblem.empty"},
        {Problem(Problem::Case::separator), "A name can't contain “/” or “:”.", "RecordingFiles.NameProblem.separator"},
        {Problem(Problem::Case::hidden), "A name can't start with a period.", "RecordingFiles.NameProblem.hidden"},
        {Problem(Problem::Case::trackName),
         "A name can't end with “ - Microphone” or “ - System Audio”: separate tracks are named that way.",
         "RecordingFiles.NameProblem.trackName"},
        {Problem(Problem::Case::tooLong), "That name is too long.", "RecordingFiles.NameProblem.tooLong"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.problem.localizedDescription(), c.message);
        EXPECT_EQ(c.problem.typeAndCase(), c.name);
    }
}

TEST(RecordingFilesNames, ChecksTitlesAndTheNamesTheyMake)
{
    // Emptiness is judged by the title, even when a date prefix makes the file name non-empty. The
    // leading period is judged by the file name: ".notes" will do behind a date but is hidden
    // without one. A null character counts as a separator.
    const QList<ProblemCase> cases = {
        {"", "2026-09-24 10.00 ", Problem::Case::empty},
        {"Q3/Q4", "2026-09-24 10.00 Q3/Q4", Problem::Case::separator},
        {"a:b", "a:b", Problem::Case::separator},
        {"Q3: plan", "Q3: plan", Problem::Case::separator},
        {QString("nul") + QChar(0), QString("nul") + QChar(0), Problem::Case::separator},
        {".notes", "2026-09-24 10.00 .notes", std::nullopt},
        {".notes", ".notes", Problem::Case::hidden},
        {"Budget - Microphone", "Budget - Microphone", Problem::Case::trackName},
        {"Sync - Microphone", "2026-09-24 10.00 Sync - Microphone", Problem::Case::trackName},
        {"Budget - System Audio 2", "Budget - System Audio 2", Problem::Case::trackName},
        {"Budget - Microphone 1", "Budget - Microphone 1", std::nullopt},
        {"Wöchentlich ✓", "Wöchentlich ✓", std::nullopt},
    };
    for (const auto& c : cases) {
        // Track endings are refused where listing could take them for a track: " - Microphone" and
        // " - System Audio 2" are, " - Microphone 1" is not, as numbers start at 2.
        const auto found = RecordingFiles::problem(c.title, c.baseName);
        EXPECT_EQ(found ? std::optional(found->kind()) : std::nullopt, c.problem) << c.title.toStdString();
    }
}

TEST(RecordingFilesNames, ANewNameKeepsTheDatePrefix)
{
    // The items are filled in by hand, as working out a name needs no file on disk.
    RecordingLibrary::Item dated;
    dated.url = "/r/2026-09-24 10.00 Teams meeting.m4a";
    dated.title = "Teams meeting";
    EXPECT_EQ(RecordingFiles::name(dated, "Budget"), "2026-09-24 10.00 Budget");
    RecordingLibrary::Item undated;
    undated.url = "/r/Notes.m4a";
    undated.title = "Notes";
    EXPECT_EQ(RecordingFiles::name(undated, "Budget"), "Budget");
    // The file name doesn't end with the title, so no prefix can be told apart from it and the new
    // title becomes the whole name.
    RecordingLibrary::Item odd;
    odd.url = "/r/Something.m4a";
    odd.title = "Other";
    EXPECT_EQ(RecordingFiles::name(odd, "Budget"), "Budget");
}

TEST(RecordingFilesNames, EmptyAndHiddenTitlesAreRefusedWhenRenaming)
{
    test::LibraryFolder folder;
    folder.make("Notes.m4a");
    const auto notes = RecordingFiles::item(folder.file("Notes.m4a"));
    ASSERT_TRUE(notes);
    // Renaming trims the title first, so one made of white space counts as empty. With no date in
    // "Notes.m4a", a leading period would start the file name.
    for (const auto& [title, expected] : QList<std::pair<QString, Problem::Case>>{
             {"", Problem::Case::empty}, {" \t\n", Problem::Case::empty}, {".notes", Problem::Case::hidden}}) {
        try {
            RecordingFiles::renaming(*notes, title);
            // Records the failure without leaving the test, so the remaining titles are still
            // tried.
            ADD_FAILURE() << "accepted " << title.toStdString();
        } catch (const Problem& problem) {
            EXPECT_EQ(problem.kind(), expected);
        }
    }
}

TEST(RecordingFilesRenaming, RenumbersTracksFromScratch)
{
    test::LibraryFolder folder;
    folder.make("X.m4a");
    folder.make("X - Microphone 2.m4a");
    const auto x = RecordingFiles::item(folder.file("X.m4a"));
    ASSERT_TRUE(x);
    ASSERT_EQ(x->tracks.size(), 1);

    // Even an unchanged title can need a move: the one microphone track is numbered 2 and becomes
    // the unnumbered first. X.m4a already has its name and so is not in the plan.
    const auto same = RecordingFiles::renaming(*x, "X");
    EXPECT_EQ(same.moves, QList<RecordingFiles::Move>({{folder.file("X - Microphone 2.m4a"),
                                                        folder.file("X - Microphone.m4a")}}));
    const auto y = RecordingFiles::renaming(*x, "Y");
    EXPECT_EQ(y.moves, QList<RecordingFiles::Move>({{folder.file("X.m4a"), folder.file("Y.m4a")},
                                                    {folder.file("X - Microphone 2.m4a"),
                                                     folder.file("Y - Microphone.m4a")}}));
    // The planned item has to carry the track's new path as well.
    EXPECT_EQ(y.renamed.tracks[0].url, folder.file("Y - Microphone.m4a"));
}

// Each track keeps its number, whatever the file names' order by code point.
TEST(RecordingFilesRenaming, ARenameKeepsEachTrackItsNumber)
{
    using Files = QList<std::pair<QString, QByteArray>>;   // name, content
    // The contents a, b and c tell the tracks apart, so a swap shows even when the set of names is
    // right. In the last case "10" sorts before "2" as text, but the order goes by number: 2 stays
    // 2 and 10 becomes 3.
    const struct {
        Files tracks;
        QString title;
        Files after;
    } cases[] = {
        {{{"X - Microphone.m4a", "a"}, {"X - Microphone 2.m4a", "b"}}, "X",
         {{"X - Microphone.m4a", "a"}, {"X - Microphone 2.m4a", "b"}}},
        {{{"X - Microphone.m4a", "a"}, {"X - Microphone 2.m4a", "b"}}, "Y",
         {{"Y - Microphone.m4a", "a"}, {"Y - Microphone 2.m4a", "b"}}},
        {{{"X - Microphone.m4a", "a"}, {"X - Microphone 10.m4a", "c"}, {"X - Microphone 2.m4a", "b"}}, "Y",
         {{"Y - Microphone.m4a", "a"}, {"Y - Microphone 2.m4a", "b"}, {"Y - Microphone 3.m4a", "c"}}},
    };
    for (const auto& c : cases) {
        test::LibraryFolder folder;
        folder.make("X.m4a");
        for (const auto& [name, content] : c.tracks)
            folder.make(name, content);
        const auto x = RecordingFiles::item(folder.file("X.m4a"));
        ASSERT_TRUE(x);
        RecordingFiles::apply(RecordingFiles::renaming(*x, c.title).moves);
        // A file that isn't there reads as an empty string and so fails the comparison too.
        for (const auto& [name, content] : c.after)
            EXPECT_EQ(folder.read(name), content) << name.toStdString() << " after renaming to " << c.title.toStdString();
    }
}

// A name that an earlier move of the same plan frees is no conflict.
TEST(RecordingFilesRenaming, ATrackMayTakeTheNameTheTrackBeforeItLeaves)
{
    test::LibraryFolder folder;
    folder.make("X.m4a");
    folder.make("X - Microphone 2.m4a", "first");
    folder.make("X - Microphone 3.m4a", "second");
    const auto x = RecordingFiles::item(folder.file("X.m4a"));
    ASSERT_TRUE(x);
    // X.m4a stays, which leaves two moves: track 2 to the unnumbered name, then track 3 to number
    // 2. The second destination still exists while planning, so the check for taken names has to
    // leave out what earlier moves free.
    const auto plan = RecordingFiles::renaming(*x, "X");
    ASSERT_EQ(plan.moves.size(), 2);
    // The order matters: were track 3 moved first, the name with number 2 would still be in use.
    RecordingFiles::apply(plan.moves);
    EXPECT_EQ(folder.read("X - Microphone.m4a"), "first");
    EXPECT_EQ(folder.read("X - Microphone 2.m4a"), "second");
}

} // namespace
} // namespace pm
