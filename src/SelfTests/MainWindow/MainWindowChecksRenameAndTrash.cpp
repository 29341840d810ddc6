// "Rename and Move to Trash": the rename plan's name rules, and renaming and trashing a
// recording through the window's actions with undo and redo, on a folder of the group's own
// and a Trash folder beside it that stands for the desktop's.

#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/InlinePlayer.h"
#include "MainWindow/MainWindowNavigation.h"
#include "MainWindow/ShownRecordingMemory.h"
#include "MainWindow/TranscriptionStates.h"
#include "Platform/Files.h"
#include "Platform/UndoManager.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/CountingTrash.h"
#include "SelfTests/MainWindow/StatesSubject.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace pm {

namespace {

using Problem = RecordingFiles::NameProblem::Case;

// Runs one recording with four companion files through refusals, a rename, a block while busy and
// the Trash, each with its undo and redo. The steps share the folder, the undo stack and the
// selection, so each starts from what the one before left, and their order matters. After an
// action the checks look at the disk, the library, the window's navigation, the player and the
// reported effects. The helper gives the kind of a refused name; any other exception gives
// nullopt, just as an accepted name does.
std::optional<Problem> problem(const QString& title, const RecordingLibrary::Item& item)
{
    try {
        RecordingFiles::renaming(item, title);
    } catch (const RecordingFiles::NameProblem& problem) {
        return problem.kind();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

void MainWindowChecks::checkRenameAndTrash()
{
    SelfTest::print(QStringLiteral("\nRename and Move to Trash"));
    // Paths are compared as strings below, such as the player's with the new one, so both folders
    // and each name joined to them are standardized the same way.
    const QString folder = FilePaths::standardized(root() + QStringLiteral("/Actions"));
    const QString trashFolder = FilePaths::standardized(root() + QStringLiteral("/Trash"));
    Files::makeFolder(folder);
    Files::makeFolder(trashFolder);
    const auto at = [&folder](const QString& name) { return FilePaths::standardized(folder + u'/' + name); };
    const auto exists = [&at](const QString& name) { return Files::exists(at(name)); };
    const auto firstLineOf = [&at](const QString& name) { return firstLine(at(name)); };

    const QString oldBase = QStringLiteral("2026-09-24 10.00 Teams meeting");
    writeAudio(oldBase + QStringLiteral(".m4a"), 1, 2, folder);
    // The tracks hold plain text: they are counted, moved and trashed as files, and none is played
    // here.
    writeText(oldBase + QStringLiteral(" - Microphone.m4a"), QStringLiteral("track"), folder);
    writeText(oldBase + QStringLiteral(" - System Audio.m4a"), QStringLiteral("track"), folder);
    // The shared transcript names another recording, so that name is replaced by this one's. Its
    // first line then equals the old base name, which the checks after Rename and Undo compare.
    // The replacement works on a copy.
    writeText(oldBase + QStringLiteral(".txt"), QString(transcript()).replace(meet(), oldBase), folder);
    writeText(oldBase + QStringLiteral(" - Summary.md"), QStringLiteral("## Summary"), folder);
    // Two older recordings stay in the list, so that there is a choice of what to show once the
    // first is gone: this one, an hour older, is expected, not the one of the day before.
    writeAudio(QStringLiteral("2026-09-24 09.00 Zoom.m4a"), 1, 2, folder);
    writeAudio(QStringLiteral("2026-09-23 16.00 Slack huddle.m4a"), 1, 2, folder);
    // An answer without its recording, in the way of the title "Budget".
    writeText(QStringLiteral("2026-09-24 10.00 Budget - Summary.md"), QStringLiteral("## Summary"), folder);
    const QString oldURL = at(oldBase + QStringLiteral(".m4a"));
    const QString zoom = at(QStringLiteral("2026-09-24 09.00 Zoom.m4a"));
    const QString newBase = QStringLiteral("2026-09-24 10.00 Weekly sync");
    const QString newURL = at(newBase + QStringLiteral(".m4a"));
    // The names the five files must have after the rename. Both the checks of the folder and the
    // later comparison with the files found on disk use this list.
    const QStringList newNames{newBase + QStringLiteral(".m4a"), newBase + QStringLiteral(" - Microphone.m4a"),
                               newBase + QStringLiteral(" - System Audio.m4a"),
                               newBase + QStringLiteral(" - Summary.md"), newBase + QStringLiteral(".txt")};
    const auto allNew = [&] { return std::all_of(newNames.begin(), newNames.end(), exists); };
    const auto noneNew = [&] { return std::none_of(newNames.begin(), newNames.end(), exists); };

    MainWindowNavigation navigation(ShownRecordingMemory::inMemory());
    RecordingLibrary library(folder, 0.5);
    InlinePlayer player;
    StatesSubject<TranscriptionStates::Source> transcriptionSubject;
    TranscriptionStates transcriptions(transcriptionSubject.source());
    AnalysisStates analyses;
    UndoManager undo;
    // Without grouping by event, a step is what undoStep wraps. The rename and the move to the
    // Trash that succeed go through it, so that one undo takes back all five files; the refused
    // and the failing calls are made directly.
    undo.setGroupsByEvent(false);
    CountingTrash trash(trashFolder);
    QList<QList<RecordingFiles::Move>> moved;
    QStringList trashed;
    RecordingActions::Effects effects;
    // The effects write into lists declared before the actions, so the lists outlive whatever
    // calls them.
    effects.filesMoved = [&moved](const QList<RecordingFiles::Move>& moves) { moved.append(moves); };
    effects.recordingTrashed = [&trashed](const QString& recording) { trashed.append(recording); };
    // The trash is reached through a reference, so that the failure set on it near the end applies
    // to the object the actions use. A copy would keep a count of its own.
    RecordingActions actions(navigation, library, player, transcriptions, analyses, [&undo] { return &undo; },
                             listedRecordings(library), [&trash](const QString& path) { return trash(path); },
                             effects);
    const auto selects = [&navigation](const QString& recording) {
        return navigation.selection() == MainWindowSelection::recording(recording);
    };

    refresh(library);
    const std::optional<RecordingLibrary::Item> oldItem = library.item(oldURL);
    // The checks below dereference the item, so the group ends here with a failure if the folder
    // wasn't read as expected.
    if (!oldItem) {
        fail(QStringLiteral("the recording to rename is listed"));
        return;
    }
    expect(oldItem->allFiles().size() == 5,
           QStringLiteral("the recording has 5 files: itself, 2 tracks, a transcript, an answer"));
    expect(RecordingFiles::name(*oldItem, QStringLiteral("Weekly sync")) == newBase,
           QStringLiteral("the date and time stay at the start of the name"));

    // Each title breaks one rule. Spaces alone count as empty. The 250 letters would fit a usual
    // limit of 255 by themselves, but the 17 characters of date and time and the 4 of ".m4a" bring
    // the name to 271.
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
    expect(std::all_of(std::begin(refused), std::end(refused),
                       [&](const auto& row) { return problem(row.title, *oldItem) == row.problem; }),
           QStringLiteral("empty names, “/” and “:”, track-like and too long names are refused"));

    // The problem is kept whole, not reduced to its kind, so that the comparison can take in which
    // file is in the way. No recording is called "Budget": the clash comes from this recording's
    // own answer, which would have to move onto the stray one.
    std::optional<RecordingFiles::NameProblem> taken;
    try {
        RecordingFiles::renaming(*oldItem, QStringLiteral("Budget"));
    } catch (const RecordingFiles::NameProblem& problem) {
        taken = problem;
    }
    const RecordingFiles::NameProblem takenByAnswer(Problem::taken,
                                                    QStringLiteral("2026-09-24 10.00 Budget - Summary.md"));
    expect(taken == takenByAnswer,
           QStringLiteral("a new name taken by another file is refused"));

    // An item made by hand, with no file behind it and no date in its name, so the title is the
    // whole name: ".notes" would give ".notes.m4a". With the other item the same title gives a
    // name that starts with "2026".
    RecordingLibrary::Item hiddenName;
    hiddenName.url = at(QStringLiteral("Notes.m4a"));
    hiddenName.title = QStringLiteral("Notes");
    hiddenName.date = QDateTime::currentDateTimeUtc();
    expect(problem(QStringLiteral(".notes"), hiddenName) == Problem::hidden
               && !problem(QStringLiteral(".notes"), *oldItem),
           QStringLiteral("a period may not start a file name (hidden), but may follow the date"));

    bool sameName = false;
    try {
        // The spaces around the title are dropped before comparing, which leaves the old name and
        // an empty list of moves. If an exception comes instead, the flag stays false and the
        // check fails.
        sameName = RecordingFiles::renaming(*oldItem, QStringLiteral(" Teams meeting ")).moves.isEmpty();
    } catch (...) {
    }
    expect(sameName && !problem(QStringLiteral("teams MEETING"), *oldItem),
           QStringLiteral("the same name moves nothing; a change of case is allowed"));

    // The selection, the shown answer and the player all point at the old paths before the rename,
    // so that the checks after it can tell whether each was carried over.
    navigation.setSelection(MainWindowSelection::recording(oldURL));
    navigation.setShownDocument(at(oldBase + QStringLiteral(" - Summary.md")));
    player.load(oldURL);
    undoStep(undo, [&] { actions.rename(*oldItem, QStringLiteral("Weekly sync")); });
    expect(allNew() && !exists(oldBase + QStringLiteral(".m4a")) && !exists(oldBase + QStringLiteral(".txt")),
           QStringLiteral("renamed: the recording, its tracks, its transcript and its answer"));
    expect(firstLineOf(newBase + QStringLiteral(".txt")) == newBase,
           QStringLiteral("the transcript's first line, which Claude takes the call's name from, too"));
    // Read without a refresh in between, so the rename itself must have updated the library.
    const std::optional<RecordingLibrary::Item> renamed = library.item(newURL);
    expect(renamed && renamed->title == QStringLiteral("Weekly sync") && !library.item(oldURL),
           QStringLiteral("the list shows the new name right away"));
    expect(selects(newURL) && navigation.shownDocument() == at(newBase + QStringLiteral(" - Summary.md")),
           QStringLiteral("the window still shows it, and the same answer"));
    // The last report must list all five moves, one for each file, not just the recording's.
    expect(player.url() == newURL && !moved.isEmpty() && moved.last().size() == 5,
           QStringLiteral("the player and the Mini Recorder follow"));
    expect(undo.undoActionName() == QStringLiteral("Rename"), QStringLiteral("Edit › Undo Rename"));

    undo.undo();
    // The first line is read again because undoing the moves alone would leave the new name inside
    // the transcript.
    expect(exists(oldBase + QStringLiteral(".m4a")) && exists(oldBase + QStringLiteral(" - Summary.md"))
               && !exists(newBase + QStringLiteral(".m4a")) && firstLineOf(oldBase + QStringLiteral(".txt")) == oldBase
               && selects(oldURL) && library.item(oldURL),
           QStringLiteral("Undo: the old names back, transcript included, and shown"));
    undo.redo();
    expect(allNew() && selects(newURL), QStringLiteral("Redo: renamed again"));

    // From here on the item is the one read from the folder, no longer the one the rename left in
    // the library.
    refresh(library);
    const std::optional<RecordingLibrary::Item> newItem = library.item(newURL);
    if (!newItem) {
        fail(QStringLiteral("the renamed recording is listed"));
        return;
    }
    AppModel::TranscriptionState preparing;
    preparing.kind = AppModel::TranscriptionState::Kind::running;
    preparing.progress = TranscriptionProgress::preparing();
    // The state is keyed by the new path. The wait gives it time to reach the actions, which would
    // otherwise still take the recording as free.
    transcriptionSubject.send({{newURL, preparing}});
    wait(kSettle);
    bool refusedWhileBusy = false;
    try {
        actions.rename(*newItem, QStringLiteral("Budget review"));
    } catch (...) {
        refusedWhileBusy = true;
    }
    // The rename refuses by throwing, while canChange gives the same answer beforehand, without an
    // attempt.
    expect(!actions.canChange(newURL) && refusedWhileBusy,
           QStringLiteral("while it's transcribed: nothing can be renamed"));
    // Called outside any try: a refused move to the Trash must not throw, so the file still being
    // there is what shows the refusal.
    actions.moveToTrash(*newItem);
    expect(exists(newBase + QStringLiteral(".m4a")), QStringLiteral("…or moved to the Trash"));

    // An empty set of states ends the transcription. Without the wait the next move could still be
    // refused.
    transcriptionSubject.send({});
    wait(kSettle);
    undoStep(undo, [&] { actions.moveToTrash(*newItem); });
    // Hidden entries are counted too, so that nothing left in the Trash folder is missed; the five
    // files must be all there is.
    const QStringList inTrash = QDir(trashFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    expect(noneNew() && inTrash.size() == 5,
           QStringLiteral("Move to Trash: all its files go"));
    expect(!library.item(newURL) && selects(zoom) && trashed == QStringList{newURL} && !player.url(),
           QStringLiteral("the next recording is shown; the player and the Mini Recorder let it go"));
    expect(undo.undoActionName() == QStringLiteral("Move to Trash"), QStringLiteral("Edit › Undo Move to Trash"));

    undo.undo();
    expect(allNew() && library.item(newURL) && selects(newURL), QStringLiteral("Undo: put back, and shown"));
    undo.redo();
    expect(!exists(newBase + QStringLiteral(".m4a")) && selects(zoom), QStringLiteral("Redo: in the Trash again"));

    // Takes the files out of the Trash once more, since the checks below need them in the folder.
    undo.undo();
    const std::optional<RecordingLibrary::Item> read = RecordingFiles::item(newURL);
    // If nothing could be read, the list falls back to the recording alone, so the comparison
    // fails with a readable list and no empty optional is dereferenced.
    const QStringList found = read ? read->allFiles() : QStringList{newURL};
    // Compared as sets, since the order in which the files are found doesn't matter here.
    QSet<QString> foundSet;
    for (const QString& path : found)
        foundSet.insert(FilePaths::standardized(path));
    QSet<QString> expected;
    for (const QString& name : newNames)
        expected.insert(at(name));
    expect(foundSet == expected,
           QStringLiteral("the Mini Recorder's Discard takes the same files, read from the folder"),
           [&] { return fileNames(found); });
    expect(read && read->title == QStringLiteral("Weekly sync"),
           QStringLiteral("the Mini Recorder's Rename starts from the title"));

    // A recording in progress has no item yet, so the rules get the title and the full name
    // separately. The empty title shows why both are needed: its full name still has the date and
    // time and isn't empty. A row with nullopt must be accepted.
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
    expect(std::all_of(std::begin(inProgress), std::end(inProgress),
                       [](const auto& row) {
                           const std::optional<RecordingFiles::NameProblem> found = RecordingFiles::problem(
                               row.title, QStringLiteral("2026-09-29 14.00 ") + row.title);
                           return (found ? std::optional(found->kind()) : std::nullopt) == row.problem;
                       }),
           QStringLiteral("a recording in progress is renamed by the same rules"));

    // The first file of the next Move to Trash goes, the second can't.
    trash.failAt(trash.calls() + 2);
    // Read again after the undo, so that the item lists the files now in the folder.
    refresh(library);
    if (const std::optional<RecordingLibrary::Item> listed = library.item(newURL))
        actions.moveToTrash(*listed);
    // This failure reaches the user through the navigation, not as an exception, so the alert is
    // read from there.
    const std::optional<MainWindowNavigation::FileProblem> alert = navigation.fileProblem();
    expect(allNew() && alert && alert->title == QStringLiteral("Couldn't Move “Weekly sync” to the Trash"),
           QStringLiteral("a file that can't go to the Trash: those gone come back, and it's said"),
           [&alert] { return alert ? alert->message : QString(); });

    writeText(QStringLiteral("first.txt"), QStringLiteral("1"), folder);
    writeText(QStringLiteral("second.txt"), QStringLiteral("2"), folder);
    bool threw = false;
    try {
        // The order matters: the first move can succeed, and the second can't, because its target
        // folder "Missing" doesn't exist. Only then is there a finished move to take back.
        RecordingFiles::apply({{at(QStringLiteral("first.txt")), at(QStringLiteral("moved.txt"))},
                               {at(QStringLiteral("second.txt")), at(QStringLiteral("Missing/moved.txt"))}});
    } catch (...) {
        threw = true;
    }
    expect(threw && exists(QStringLiteral("first.txt")) && !exists(QStringLiteral("moved.txt"))
               && exists(QStringLiteral("second.txt")),
           QStringLiteral("a rename that fails halfway is undone: the files moved already go back"));
}

} // namespace pm
