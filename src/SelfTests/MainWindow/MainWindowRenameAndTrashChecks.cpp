// "Rename and Move to Trash": the rename plan's name rules, and renaming and trashing a
// recording through the window's actions with undo and redo, on a folder of the group's own
// and a Trash folder beside it that stands for the desktop's.

#include "SelfTests/MainWindow/MainWindowRenameAndTrashChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "Platform/Files.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/ActionsRig.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace pm {

namespace {

using Problem = RecordingFiles::NameProblem::Case;

// Plans renames, then renames and trashes one recording's five files on disk through ActionsRig,
// watching the files, library, navigation, player and undo stack together. The steps form a chain:
// the rename leaves the new names in place, the trash check ends with the files in the Trash, the
// Mini Recorder check starts by undoing that, and the failing moves need them back. Moving or
// dropping a step changes what the next one finds.
std::optional<Problem> problem(const QString& title, const RecordingLibrary::Item& item)
{
    // Makes the plan and throws it away. Planning moves no file, so a title can be tried on the
    // listed recording without changing it.
    try {
        RecordingFiles::renaming(item, title);
    } catch (const RecordingFiles::NameProblem& problem) {
        return problem.kind();
    } catch (...) {
    }
    // Also reached after an exception of another type: no value means that no name rule was
    // reported.
    return std::nullopt;
}

// Both names begin with the same date and time, which a rename keeps; just the title after them
// changes.
const QString kOldBase = QStringLiteral("2026-09-24 10.00 Teams meeting");
const QString kNewBase = QStringLiteral("2026-09-24 10.00 Weekly sync");

// The recording's files once renamed "Weekly sync".
QStringList renamedNames()
{
    // Has to match the five files that writeActionsFolder writes for this recording, since other
    // checks compare counts and sets with it.
    return {kNewBase + QStringLiteral(".m4a"), kNewBase + QStringLiteral(" - Microphone.m4a"),
            kNewBase + QStringLiteral(" - System Audio.m4a"), kNewBase + QStringLiteral(" - Summary.md"),
            kNewBase + QStringLiteral(".txt")};
}

// A recording with its tracks, transcript and answer, two other recordings, and an answer
// without its recording in the way of the title "Budget".
void writeActionsFolder(const QString& folder)
{
    // Real audio, because the player loads this file. The tracks below are plain text under audio
    // names, which is enough for files that are just listed and moved.
    MainWindowChecks::writeAudio(kOldBase + QStringLiteral(".m4a"), 1, 2, folder);
    MainWindowChecks::writeText(kOldBase + QStringLiteral(" - Microphone.m4a"), QStringLiteral("track"), folder);
    MainWindowChecks::writeText(kOldBase + QStringLiteral(" - System Audio.m4a"), QStringLiteral("track"), folder);
    // The shared transcript names another recording, so its name is replaced on a copy. Its first
    // line then carries this recording's name, which the rename has to rewrite.
    MainWindowChecks::writeText(kOldBase + QStringLiteral(".txt"),
                                QString(MainWindowChecks::transcript()).replace(MainWindowChecks::meet(), kOldBase), folder);
    MainWindowChecks::writeText(kOldBase + QStringLiteral(" - Summary.md"), QStringLiteral("## Summary"), folder);
    // An hour earlier on the same day: this is the recording the window must select once the
    // renamed one is in the Trash.
    MainWindowChecks::writeAudio(QStringLiteral("2026-09-24 09.00 Zoom.m4a"), 1, 2, folder);
    MainWindowChecks::writeAudio(QStringLiteral("2026-09-23 16.00 Slack huddle.m4a"), 1, 2, folder);
    // Same date and time as the recording, so the title "Budget" leads to "2026-09-24 10.00
    // Budget" and runs into this file, though no recording has that name.
    MainWindowChecks::writeText(QStringLiteral("2026-09-24 10.00 Budget - Summary.md"), QStringLiteral("## Summary"), folder);
}

bool allRenamed(const ActionsRig& rig)
{
    const QStringList names = renamedNames();
    return std::all_of(names.begin(), names.end(), [&rig](const QString& name) { return rig.exists(name); });
}

// Not the opposite of allRenamed: a rename or a move that stopped partway fails both.
bool noneRenamed(const ActionsRig& rig)
{
    const QStringList names = renamedNames();
    return std::none_of(names.begin(), names.end(), [&rig](const QString& name) { return rig.exists(name); });
}

std::optional<QString> firstLineIn(const ActionsRig& rig, const QString& name)
{
    return MainWindowChecks::firstLine(rig.at(name));
}

// The rename plan's rules on the listed recording: refused names, a name taken, the same name.
void checkNameRules(MainWindowChecks& checks, const ActionsRig& rig, const RecordingLibrary::Item& oldItem)
{
    // Five and not six: the Budget answer starts with the same date and time but belongs to
    // another name.
    checks.check(oldItem.allFiles().size() == 5,
                  QStringLiteral("the recording has 5 files: itself, 2 tracks, a transcript, an answer"));
    checks.check(RecordingFiles::name(oldItem, QStringLiteral("Weekly sync")) == kNewBase,
                  QStringLiteral("the date and time stay at the start of the name"));

    // Spaces alone count as an empty title. Track-like endings are refused because the file would
    // be read as another recording's track. The last title has 250 letters, 267 with the date and
    // time in front.
    const struct {
        QString title;
        Problem problem;
    } refused[] = {
        {QStringLiteral("  "), Problem::empty},
        {QStringLiteral("Q3/Q4"), Problem::separator},
        {QStringLiteral("a:b"), Problem::separator},
        {QStringLiteral("Budget - Microphone"), Problem::trackName},
        {QStringLiteral("Budget - System Audio 2"), Problem::trackName},
        {QString(250, u'x'), Problem::tooLong},
    };
    // An accepted title gives no value, which differs from every expected problem, so one wrongly
    // accepted row fails the check.
    checks.check(std::all_of(std::begin(refused), std::end(refused),
                              [&](const auto& row) { return problem(row.title, oldItem) == row.problem; }),
                  QStringLiteral("empty names, “/” and “:”, track-like and too long names are refused"));

    // Keeps the whole problem and not just its kind, because the check also compares the file it
    // names.
    std::optional<RecordingFiles::NameProblem> taken;
    try {
        RecordingFiles::renaming(oldItem, QStringLiteral("Budget"));
    } catch (const RecordingFiles::NameProblem& problem) {
        taken = problem;
    }
    // The file in the way is the answer, not a recording: the plan has to look at the names of all
    // files it would affect.
    const RecordingFiles::NameProblem takenByAnswer(Problem::taken,
                                                    QStringLiteral("2026-09-24 10.00 Budget - Summary.md"));
    checks.check(taken == takenByAnswer,
                  QStringLiteral("a new name taken by another file is refused"));

    // An item made by hand whose file name has no date in front, so a new title starts the file
    // name. Its date is set all the same, which shows that the rule goes by the file name.
    RecordingLibrary::Item hiddenName;
    hiddenName.url = rig.at(QStringLiteral("Notes.m4a"));
    hiddenName.title = QStringLiteral("Notes");
    hiddenName.date = QDateTime::currentDateTimeUtc();
    // The same title passes on the dated recording, where the name becomes "2026-09-24 10.00
    // .notes" and doesn't start with a period.
    checks.check(problem(QStringLiteral(".notes"), hiddenName) == Problem::hidden
                      && !problem(QStringLiteral(".notes"), oldItem),
                  QStringLiteral("a period may not start a file name (hidden), but may follow the date"));

    // Starts false, so an exception from the plan fails the check. The spaces around the title
    // must be trimmed for it to match the present one.
    bool sameName = false;
    try {
        sameName = RecordingFiles::renaming(oldItem, QStringLiteral(" Teams meeting ")).moves.isEmpty();
    } catch (...) {
    }
    // A change of case keeps the same letters, so the recording's own files must not count as a
    // name already taken.
    checks.check(sameName && !problem(QStringLiteral("teams MEETING"), oldItem),
                  QStringLiteral("the same name moves nothing; a change of case is allowed"));
}

// Renaming the shown and playing recording, then Undo and Redo.
void checkRenameWithUndo(MainWindowChecks& checks, ActionsRig& rig, const RecordingLibrary::Item& oldItem)
{
    const QString oldURL = rig.at(kOldBase + QStringLiteral(".m4a"));
    const QString newURL = rig.at(kNewBase + QStringLiteral(".m4a"));
    // Selection, shown answer and player are all set to the old paths first, so the checks can see
    // each of them follow the rename.
    rig.navigation.setSelection(MainWindowSelection::recording(oldURL));
    // After the selection, because a change of selection can drop the shown document.
    rig.navigation.setShownDocument(rig.at(kOldBase + QStringLiteral(" - Summary.md")));
    rig.player.load(oldURL);
    rig.rename(oldItem, QStringLiteral("Weekly sync"));
    checks.check(allRenamed(rig) && !rig.exists(kOldBase + QStringLiteral(".m4a"))
                      && !rig.exists(kOldBase + QStringLiteral(".txt")),
                  QStringLiteral("renamed: the recording, its tracks, its transcript and its answer"));
    // The transcript changes inside as well as in name: its first line must equal the new base
    // name.
    checks.check(firstLineIn(rig, kNewBase + QStringLiteral(".txt")) == kNewBase,
                  QStringLiteral("the transcript's first line, which Claude takes the call's name from, too"));
    // Looked up without a refresh in this function, so the rename itself has to bring the listing
    // up to date.
    const std::optional<RecordingLibrary::Item> renamed = rig.library.item(newURL);
    checks.check(renamed && renamed->title == QStringLiteral("Weekly sync") && !rig.library.item(oldURL),
                  QStringLiteral("the list shows the new name right away"));
    checks.check(rig.selects(newURL) && rig.navigation.shownDocument() == rig.at(kNewBase + QStringLiteral(" - Summary.md")),
                  QStringLiteral("the window still shows it, and the same answer"));
    // The last batch reported as moved must hold all five files, not just the recording. It is
    // tested for being there before last() is called.
    checks.check(rig.player.url() == newURL && !rig.moved.isEmpty() && rig.moved.last().size() == 5,
                  QStringLiteral("the player and the Mini Recorder follow"));
    checks.check(rig.undo.undoActionName() == QStringLiteral("Rename"), QStringLiteral("Edit › Undo Rename"));

    rig.undo.undo();
    // Undo's work may still be running when the call returns, so the files are looked at after the
    // actions settle.
    MainWindowChecks::settle(rig.actions);
    // Undo has to restore the transcript's first line as well as the names, and bring selection
    // and listing back to the old path.
    checks.check(rig.exists(kOldBase + QStringLiteral(".m4a")) && rig.exists(kOldBase + QStringLiteral(" - Summary.md"))
                      && !rig.exists(kNewBase + QStringLiteral(".m4a"))
                      && firstLineIn(rig, kOldBase + QStringLiteral(".txt")) == kOldBase
                      && rig.selects(oldURL) && rig.library.item(oldURL),
                  QStringLiteral("Undo: the old names back, transcript included, and shown"));
    // Leaves the recording under its new name, which the trash check starts from.
    rig.undo.redo();
    MainWindowChecks::settle(rig.actions);
    checks.check(allRenamed(rig) && rig.selects(newURL), QStringLiteral("Redo: renamed again"));
}

// Nothing changes while the recording is transcribed; then Move to Trash, Undo and Redo. False
// when the renamed recording isn't listed.
bool checkTrashWithUndo(MainWindowChecks& checks, ActionsRig& rig, const QString& trashFolder)
{
    const QString newURL = rig.at(kNewBase + QStringLiteral(".m4a"));
    const QString zoom = rig.at(QStringLiteral("2026-09-24 09.00 Zoom.m4a"));
    // Reads the folder again, so the item passed on carries the files' present names.
    checks.refresh(rig.library);
    const std::optional<RecordingLibrary::Item> newItem = rig.library.item(newURL);
    // The steps after this need the item, so the failure is counted here and false stops the rest
    // of the group.
    if (!newItem) {
        checks.fail(QStringLiteral("the renamed recording is listed"));
        return false;
    }
    AppModel::TranscriptionState preparing;
    preparing.kind = AppModel::TranscriptionState::Kind::running;
    preparing.progress = TranscriptionProgress::preparing();
    // Reports a running transcription for this one recording; the wait lets it reach the actions
    // before they are asked.
    rig.transcriptionSubject.send({{newURL, preparing}});
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    // A refused rename throws, while a refused move to the Trash returns quietly, so the latter is
    // checked by the file still being there.
    bool refusedWhileBusy = false;
    try {
        rig.rename(*newItem, QStringLiteral("Budget review"));
    } catch (...) {
        refusedWhileBusy = true;
    }
    checks.check(!rig.actions.canChange(newURL) && refusedWhileBusy,
                  QStringLiteral("while it's transcribed: nothing can be renamed"));
    rig.actions.moveToTrash(*newItem);
    MainWindowChecks::settle(rig.actions);
    checks.check(rig.exists(kNewBase + QStringLiteral(".m4a")), QStringLiteral("…or moved to the Trash"));

    // An empty state ends the transcription. Without the wait the move below could still be
    // refused as busy.
    rig.transcriptionSubject.send({});
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    // One step for the whole move: the single undo below has to bring back all five files.
    MainWindowChecks::undoStep(rig.undo, [&] { rig.actions.moveToTrash(*newItem); });
    MainWindowChecks::settle(rig.actions);
    // Hidden entries are listed too, so a stray file in the Trash folder would make the count
    // differ from 5.
    const QStringList inTrash = QDir(trashFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    checks.check(noneRenamed(rig) && inTrash.size() == 5,
                  QStringLiteral("Move to Trash: all its files go"));
    // The list of trashed recordings holds this one once, so the move refused earlier reported
    // nothing. The player has no file any more: it let go of one that is no longer at its path.
    checks.check(!rig.library.item(newURL) && rig.selects(zoom) && rig.trashed == QStringList{newURL} && !rig.player.url(),
                  QStringLiteral("the next recording is shown; the player and the Mini Recorder let it go"));
    checks.check(rig.undo.undoActionName() == QStringLiteral("Move to Trash"), QStringLiteral("Edit › Undo Move to Trash"));

    rig.undo.undo();
    MainWindowChecks::settle(rig.actions);
    checks.check(allRenamed(rig) && rig.library.item(newURL) && rig.selects(newURL), QStringLiteral("Undo: put back, and shown"));
    // Ends with the files in the Trash; the next check begins with the undo that brings them back.
    rig.undo.redo();
    MainWindowChecks::settle(rig.actions);
    checks.check(!rig.exists(kNewBase + QStringLiteral(".m4a")) && rig.selects(zoom), QStringLiteral("Redo: in the Trash again"));
    return true;
}

// What the Mini Recorder's Discard and Rename take, read from the folder once the recording is back.
void checkMiniRecorderActions(MainWindowChecks& checks, ActionsRig& rig)
{
    const QString newURL = rig.at(kNewBase + QStringLiteral(".m4a"));
    // Takes back the redo that ended the trash check, so the files are in the folder to be read.
    rig.undo.undo();
    MainWindowChecks::settle(rig.actions);
    // Built from the folder and not from the rig's library. When nothing can be read, the list
    // falls back to the one path, and the comparison with five names fails.
    const std::optional<RecordingLibrary::Item> read = RecordingFiles::item(newURL);
    const QStringList found = read ? read->allFiles() : QStringList{newURL};
    // Sets, because the order in which files are found doesn't matter; standardized, because paths
    // are compared as text.
    QSet<QString> foundSet;
    for (const QString& path : found)
        foundSet.insert(FilePaths::standardized(path));
    QSet<QString> expected;
    for (const QString& name : renamedNames())
        expected.insert(rig.at(name));
    checks.check(foundSet == expected,
                  QStringLiteral("the Mini Recorder's Discard takes the same files, read from the folder"),
                  [&] { return MainWindowChecks::fileNames(found); });
    checks.check(read && read->title == QStringLiteral("Weekly sync"),
                  QStringLiteral("the Mini Recorder's Rename starts from the title"));

    // No value in the second column means that the title is accepted, as the first row is with its
    // parentheses.
    const struct {
        QString title;
        std::optional<Problem> problem;
    } inProgress[] = {
        {QStringLiteral("Weekly sync (Google Meet)"), std::nullopt},
        {QString(), Problem::empty},
        {QStringLiteral("Q3/Q4"), Problem::separator},
        {QStringLiteral("Q3: plan"), Problem::separator},
        {QStringLiteral("Sync - Microphone"), Problem::trackName},
    };
    checks.check(std::all_of(std::begin(inProgress), std::end(inProgress),
                              [](const auto& row) {
                                  // Asked with a title and a full name instead of a listed item,
                                  // and the answer is returned, not thrown. The date and time in
                                  // front stand in the name alone, so an empty title is still seen
                                  // as empty.
                                  const std::optional<RecordingFiles::NameProblem> found = RecordingFiles::problem(
                                      row.title, QStringLiteral("2026-09-29 14.00 ") + row.title);
                                  return (found ? std::optional(found->kind()) : std::nullopt) == row.problem;
                              }),
                  QStringLiteral("a recording in progress is renamed by the same rules"));
}

// Moves that fail partway: those done already are undone.
void checkFailedMoves(MainWindowChecks& checks, ActionsRig& rig)
{
    const QString newURL = rig.at(kNewBase + QStringLiteral(".m4a"));
    // The first file of the next Move to Trash goes, the second can't.
    rig.trash.failAt(rig.trash.calls() + 2);
    // The item has to list the files as they are after the undo. If it isn't listed, nothing is
    // moved, no alert appears and the check below fails.
    checks.refresh(rig.library);
    if (const std::optional<RecordingLibrary::Item> listed = rig.library.item(newURL))
        rig.actions.moveToTrash(*listed);
    MainWindowChecks::settle(rig.actions);
    const std::optional<MainWindowNavigation::FileProblem> alert = rig.navigation.fileProblem();
    // All five new names being there shows that the first file came back; the alert shows that the
    // failure wasn't passed over in silence.
    checks.check(allRenamed(rig) && alert && alert->title == QStringLiteral("Couldn't Move “Weekly sync” to the Trash"),
                  QStringLiteral("a file that can't go to the Trash: those gone come back, and it's said"),
                  [&alert] { return alert ? alert->message : QString(); });

    MainWindowChecks::writeText(QStringLiteral("first.txt"), QStringLiteral("1"), rig.folder);
    MainWindowChecks::writeText(QStringLiteral("second.txt"), QStringLiteral("2"), rig.folder);
    bool threw = false;
    try {
        // The first move can be done. The second goes into the folder "Missing", which is never
        // made, so it fails when one file has already moved.
        RecordingFiles::apply({{rig.at(QStringLiteral("first.txt")), rig.at(QStringLiteral("moved.txt"))},
                               {rig.at(QStringLiteral("second.txt")), rig.at(QStringLiteral("Missing/moved.txt"))}});
    } catch (...) {
        threw = true;
    }
    // The first file must be back under its old name and gone from the new one: apply both throws
    // and takes back what it did.
    checks.check(threw && rig.exists(QStringLiteral("first.txt")) && !rig.exists(QStringLiteral("moved.txt"))
                      && rig.exists(QStringLiteral("second.txt")),
                  QStringLiteral("a rename that fails halfway is undone: the files moved already go back"));
}

} // namespace

void MainWindowRenameAndTrashChecks::checkRenameAndTrash()
{
    SelfTest::print(QStringLiteral("\nRename and Move to Trash"));
    // Standardized here, so the paths the rig builds from the folder compare equal to those in
    // listings and selections.
    const QString folder = FilePaths::standardized(root() + QStringLiteral("/Actions"));
    const QString trashFolder = FilePaths::standardized(root() + QStringLiteral("/Trash"));
    Files::makeFolder(folder);
    Files::makeFolder(trashFolder);
    // The files have to be there before the refresh below, which lists them.
    writeActionsFolder(folder);

    ActionsRig rig(folder, trashFolder);
    refresh(rig.library);
    const std::optional<RecordingLibrary::Item> oldItem = rig.library.item(rig.at(kOldBase + QStringLiteral(".m4a")));
    // The remaining checks work on this recording, so a missing one is counted as a single failure
    // and the group ends.
    if (!oldItem) {
        fail(QStringLiteral("the recording to rename is listed"));
        return;
    }
    // Comes before the rename, while the files still have the names that this item lists.
    checkNameRules(*this, rig, *oldItem);
    checkRenameWithUndo(*this, rig, *oldItem);
    // False means the renamed recording wasn't listed, and the two checks after it need it.
    if (!checkTrashWithUndo(*this, rig, trashFolder))
        return;
    checkMiniRecorderActions(*this, rig);
    checkFailedMoves(*this, rig);
}

} // namespace pm
