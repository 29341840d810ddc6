/*
 * Checks moving recordings and edited copies to the Trash, the undo and redo of that, and the
 * rules that recording actions share: when a recording may change, on which thread files move and
 * what reaches the application. Most tests build a Scene of three listed recordings, act through
 * its rig, which waits until the files have moved, and then compare the folder, the Trash, the
 * selection, the log and the undo manager. Failures are brought about by replacing the rig's trash
 * function. The expected selections rest on the recordings' order, newest first.
 */
#include "Activity/ActivityLog.h"
#include "App/RecordingRoadRig.h"
#include "MainWindow/State/RecordingActionsRig.h"
#include "Platform/FileError.h"
#include "Support/QtPrinters.h"

#include <QDirIterator>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <memory>

namespace pm::recording_actions_trash_test {

namespace {

using test::RecordingOnDisk;

const RecordingOnDisk kAlpha{"2025-03-06 09.00 Alpha"};
const RecordingOnDisk kCall{"2025-03-05 09.00 Call"};
const RecordingOnDisk kGamma{"2025-03-04 09.00 Gamma"};
// Copies of the constants above, ids included. It has to stay below them, since the objects of one
// source file are initialised from top to bottom.
const RecordingOnDisk kRecordings[] = {kAlpha, kCall, kGamma};
const QString kNotAllowed = QStringLiteral("not allowed");

// The files of the folder that the Trash of the check's data folder holds, by their old names.
QStringList trashedFrom(const test::LibraryFolder& folder)
{
    QStringList names;
    // Reads the Trash's records and not the trashed files themselves, so a file that was put back
    // while its record stayed behind still counts as trashed.
    const QString info = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/info";
    QDirIterator entries(info, {"*.trashinfo"}, QDir::Files);
    while (entries.hasNext()) {
        QFile file(entries.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Drops the five characters of “Path=” and undoes the percent-encoding, so
            // “Path=/r/a%20b.txt” gives “/r/a b.txt”. The next line discards what this makes of
            // lines with another key.
            const QString path = QUrl::fromPercentEncoding(line.mid(5));
            // Only files that came from this very folder count, so whatever else the same Trash
            // holds doesn't disturb a check.
            if (line.startsWith("Path=") && QFileInfo(path).path() == folder.path())
                names.append(QFileInfo(path).fileName());
        }
    }
    // A directory is read in no order to rely on; callers compare with sorted lists.
    names.sort();
    return names;
}

// The addresses of the item's edited copies, in the order in which the library lists them.
QStringList editURLs(const RecordingLibrary::Item& item)
{
    QStringList urls;
    for (const RecordingLibrary::Edit& edit : item.edits)
        urls.append(edit.url);
    return urls;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The three recordings, newest first, listed; the one named selected (none: the recorder).
class Scene {
public:
    explicit Scene(const std::optional<RecordingOnDisk>& selected = kCall)
    {
        for (const RecordingOnDisk& recording : kRecordings)
            recording.make(rig.folder);
        rig.list();
        if (selected)
            select(*selected);
    }

    QString mix(const RecordingOnDisk& recording) const { return rig.folder.file(recording.mix()); }
    void select(const RecordingOnDisk& recording)
    {
        rig.navigation.setSelection(MainWindowSelection::recording(mix(recording)));
    }

    // All the file names of the given recordings in one sorted list, five for each, ready to
    // compare with the sorted folder.
    QStringList namesOf(std::initializer_list<RecordingOnDisk> recordings) const
    {
        QStringList names;
        for (const RecordingOnDisk& recording : recordings)
            names += recording.names();
        return sorted(names);
    }

    test::RecordingActionsRig rig;
};

// Turns a row's expectation into a selection; no recording stands for the recorder.
MainWindowSelection selecting(const Scene& scene, const std::optional<RecordingOnDisk>& recording)
{
    return recording ? MainWindowSelection::recording(scene.mix(*recording)) : MainWindowSelection::recorder();
}

} // namespace

TEST(RecordingActionsTrash, TheNextRecordingIsSelectedAndUndoPutsBackAndSelects)
{
    // With Alpha, Call and Gamma shown, trashing the selected Call selects Gamma, the next older
    // one; Gamma has nothing after it, so the selection steps back to Call. In the last row Alpha
    // is selected while Call goes, so Alpha stays. The undo then selects Call, and the redo
    // trashes a recording that is now selected, so it moves on to Gamma: that is why the two
    // expectations are separate.
    const struct {
        const char* name;
        std::optional<QList<RecordingOnDisk>> visible;  // none: all three
        RecordingOnDisk selected;
        RecordingOnDisk trashed;
        std::optional<RecordingOnDisk> next;  // none: the recorder
        std::optional<RecordingOnDisk> afterRedo;
    } rows[] = {
        {"the middle one selected: the older one", {}, kCall, kCall, kGamma, kGamma},
        {"the last one: the one before", {}, kGamma, kGamma, kCall, kCall},
        {"the only one shown: the recorder", QList{kCall}, kCall, kCall, {}, {}},
        {"one the search hides: the selection stays", QList{kAlpha, kGamma}, kCall, kCall, kCall, kCall},
        {"another one selected: it stays; the redo selects the next", {}, kAlpha, kCall, kAlpha, kGamma},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The scene is made anew for each row, with its own folder, selection and undo steps.
        Scene scene(row.selected);
        test::RecordingActionsRig& rig = scene.rig;
        if (row.visible) {
            // An empty list has to be set before anything can be appended. While `visible` is
            // unset the rig offers the library's order, which the other rows rely on.
            rig.visible = QStringList();
            for (const RecordingOnDisk& recording : *row.visible)
                rig.visible->append(scene.mix(recording));
        }
        const RecordingOnDisk& gone = row.trashed;
        QStringList others = scene.namesOf({kAlpha, kCall, kGamma});
        // Of the fifteen names the five of the trashed recording drop out, which leaves ten that
        // must stay untouched.
        others.removeIf([&](const QString& name) { return gone.names().contains(name); });

        rig.moveToTrash(rig.listed(gone.mix()));
        EXPECT_EQ(sorted(rig.folder.names()), sorted(others));
        EXPECT_EQ(trashedFrom(rig.folder), sorted(gone.names()));
        EXPECT_FALSE(rig.library.item(scene.mix(gone)));
        EXPECT_EQ(rig.navigation.selection(), selecting(scene, row.next));
        // The effect names the recording by its mix alone, although five files went.
        EXPECT_EQ(rig.trashed, QStringList{scene.mix(gone)});
        EXPECT_EQ(rig.lastLog(), "info: Moved “" + gone.base + "” to the Trash\n" + gone.names().join('\n'));
        EXPECT_EQ(rig.undoManager.undoActionName(), "Move to Trash");

        rig.undo();
        EXPECT_EQ(sorted(rig.folder.names()), scene.namesOf({kAlpha, kCall, kGamma}));
        EXPECT_EQ(trashedFrom(rig.folder), QStringList());
        EXPECT_EQ(rig.folder.read(gone.transcript()), RecordingOnDisk::transcriptText(gone.base));
        EXPECT_TRUE(rig.library.item(scene.mix(gone)));
        // The undo selects the recording it put back, whatever was selected before, including in
        // the row where Alpha was.
        EXPECT_EQ(rig.navigation.selection(), selecting(scene, gone));
        EXPECT_EQ(rig.lastLog(), "info: Put “" + gone.base + "” back from the Trash\n" + gone.names().join('\n'));
        // Still the one entry from the first move: putting a recording back reports nothing as
        // trashed.
        EXPECT_EQ(rig.trashed.size(), 1);
        EXPECT_EQ(rig.undoManager.redoActionName(), "Move to Trash");

        rig.redo();
        EXPECT_EQ(trashedFrom(rig.folder), sorted(gone.names()));
        EXPECT_EQ(rig.navigation.selection(), selecting(scene, row.afterRedo));
        EXPECT_EQ(rig.undoManager.undoActionName(), "Move to Trash");
    }
}

// Names that the desktop's Trash read otherwise, or not at all, when they were written as they are.
TEST(RecordingActionsTrash, ARecordingIsTrashedUnderItsOwnNameWhateverItHoldsAndUndoPutsItBack)
{
    // Each name holds something that a Trash record must encode. Written as it is, “%41” would be
    // read back as “A”, and the line break would end the Path line early. trashedFrom decodes what
    // it reads, so the names match only if the percent signs were encoded too.
    const RecordingOnDisk recordings[] = {{"2025-03-06 09.00 Budget 100% done #2"},
                                          {"2025-03-05 09.00 Code %41 review?"},
                                          {"2025-03-04 09.00 Überblick\nZeile"}};
    test::RecordingActionsRig rig;
    for (const RecordingOnDisk& recording : recordings)
        recording.make(rig.folder);
    rig.list();
    // One rig serves all three recordings. The undo at the end of a round empties the Trash of
    // this folder's files, so the next round finds its own names there and no others.
    for (const RecordingOnDisk& recording : recordings) {
        SCOPED_TRACE(recording.base.toStdString());
        rig.moveToTrash(rig.listed(recording.mix()));
        EXPECT_EQ(trashedFrom(rig.folder), sorted(recording.names()));

        rig.undo();
        EXPECT_EQ(trashedFrom(rig.folder), QStringList());
        EXPECT_EQ(rig.folder.read(recording.transcript()), RecordingOnDisk::transcriptText(recording.base));
        EXPECT_TRUE(rig.library.item(rig.folder.file(recording.mix())));
    }
}

TEST(RecordingActionsTrash, APlayingFileStopsBeforeAnyFileMoves)
{
    Scene scene;
    test::RecordingActionsRig& rig = scene.rig;
    const QString microphone = rig.folder.file(kCall.microphone());
    rig.sounds.addFile(microphone, 60);
    rig.player.play(microphone);
    // Without a playing file the checks below would pass and prove nothing.
    ASSERT_TRUE(rig.player.isPlaying());
    // The outer optional tells whether the trash function has been called at all, the inner one
    // what the player had loaded then. Only the first call is noted: by a later one a file would
    // already have moved.
    std::optional<std::optional<QString>> loadedAtFirstMove;
    rig.trash = [&](const QString& path) {
        if (!loadedAtFirstMove)
            loadedAtFirstMove = rig.player.url();
        return RecordingFiles::systemTrash(path);
    };

    rig.moveToTrash(rig.listed(kCall.mix()));
    // Fails if no file was offered to the Trash; the next check needs a value to look into.
    ASSERT_TRUE(loadedAtFirstMove);
    EXPECT_EQ(*loadedAtFirstMove, std::nullopt);
    EXPECT_FALSE(rig.player.isPlaying());
    EXPECT_EQ(trashedFrom(rig.folder), sorted(kCall.names()));
}

TEST(RecordingActionsTrash, WhenTheThirdFileCantGoTheOthersComeBackAndTheAlertSaysWhereTheyAre)
{
    Scene scene;
    test::RecordingActionsRig& rig = scene.rig;
    // Files go in the order of names(): the mix, the microphone track, then the transcript. The
    // third call is therefore the transcript's, and the message below has to name it.
    int calls = 0;
    rig.trash = [&](const QString& path) {
        if (++calls == 3)
            throw FileError(FileError::Operation::trash, path, EACCES);
        return RecordingFiles::systemTrash(path);
    };

    rig.moveToTrash(rig.listed(kCall.mix()));
    // Nothing is tried after the failure, so the edited copy and the answer aren't touched.
    // Putting the first two files back doesn't go through the trash function either, or the count
    // would be higher.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(sorted(rig.folder.names()), scene.namesOf({kAlpha, kCall, kGamma}));
    EXPECT_EQ(rig.folder.read(kCall.mix()), "mix");
    EXPECT_EQ(trashedFrom(rig.folder), QStringList());
    const std::optional<MainWindowNavigation::FileProblem> problem = rig.navigation.fileProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->title, "Couldn't Move “Call” to the Trash");
    // Builds the reason from the same error that the trash function threw, so the check doesn't
    // repeat the wording of FileError.
    EXPECT_EQ(problem->message,
              FileError(FileError::Operation::trash, rig.folder.file(kCall.transcript()), EACCES).localizedDescription()
                  + "\nIts files are where they were: you can delete them in the file manager.");
    EXPECT_EQ(rig.lastLog(), "error: " + problem->title + "\n" + problem->message);
    EXPECT_TRUE(rig.library.item(scene.mix(kCall)));
    EXPECT_EQ(rig.navigation.selection(), selecting(scene, kCall));
    // A move that was taken back counts as none: no effect is reported, the selection stays and
    // there is nothing to undo.
    EXPECT_TRUE(rig.trashed.isEmpty());
    EXPECT_FALSE(rig.undoManager.canUndo());
}

TEST(RecordingActionsTrash, AFileThatCantComeBackFromTheTrashIsNamedWithItsPlaceThere)
{
    Scene scene;
    test::RecordingActionsRig& rig = scene.rig;
    // The mix goes first. While the second file goes, a new file appears under the mix's name, and
    // the third call fails. On the way back the microphone track finds its place free and the mix
    // doesn't.
    int calls = 0;
    QString mixInTrash;
    rig.trash = [&](const QString& path) {
        if (++calls == 3)
            throw FileError(FileError::Operation::trash, path, EACCES);
        const QString inTrash = RecordingFiles::systemTrash(path);
        // Kept because the alert has to say where in the Trash the mix was left.
        if (calls == 1)
            mixInTrash = inTrash;
        else  // Something new takes the mix's place: the mix can't go back.
            rig.folder.make(kCall.mix(), "new");
        return inTrash;
    };

    rig.moveToTrash(rig.listed(kCall.mix()));
    // The new file must survive: putting the mix back may not overwrite it.
    EXPECT_EQ(rig.folder.read(kCall.mix()), "new");
    // Only the mix remains in the Trash, so a file that can't come back doesn't keep the others
    // from returning.
    EXPECT_EQ(trashedFrom(rig.folder), QStringList{kCall.mix()});
    ASSERT_TRUE(QFile::exists(mixInTrash));
    const std::optional<MainWindowNavigation::FileProblem> problem = rig.navigation.fileProblem();
    ASSERT_TRUE(problem);
    // Three parts in this order: why the move failed, which file is stuck and where, and what
    // became of the others. It says “Its other files” here, where a complete return says “Its
    // files”.
    EXPECT_EQ(problem->message,
              FileError(FileError::Operation::trash, rig.folder.file(kCall.transcript()), EACCES).localizedDescription()
                  + "\n“2025-03-05 09.00 Call.m4a” couldn't come back from the Trash: it is at “" + mixInTrash + "”."
                  + "\nIts other files are where they were: you can delete them in the file manager.");
    EXPECT_EQ(rig.lastLog(), "error: " + problem->title + "\n" + problem->message);
    EXPECT_FALSE(rig.undoManager.canUndo());
}

TEST(RecordingActionsTrash, UndoingAnEditedCopyTrashesItAndRedoShowsItAgain)
{
    Scene scene;
    test::RecordingActionsRig& rig = scene.rig;
    const QString mix = scene.mix(kCall);
    // The file is written after the listing, so the library doesn't have it from there; editMade
    // has to bring it in.
    const RecordingLibrary::Edit brief{"Brief", rig.folder.make(kCall.base + " - Brief.txt", "Brief\n"), {}};
    // Another copy is shown first, so the switch to the new one can be seen.
    rig.navigation.setShownDocument(rig.folder.file(kCall.edit()));

    rig.actions.editMade(brief, mix);
    // Checked without waiting: the new copy has to be listed and shown by the time editMade
    // returns.
    EXPECT_TRUE(editURLs(rig.listed(kCall.mix())).contains(brief.url));
    EXPECT_EQ(rig.navigation.shownDocument(), brief.url);
    EXPECT_EQ(rig.undoManager.undoActionName(), "Make Edited Copy");

    rig.undo();
    EXPECT_FALSE(QFile::exists(brief.url));
    EXPECT_TRUE(trashedFrom(rig.folder).contains(kCall.base + " - Brief.txt"));
    // The undo leaves no document shown; it doesn't return to the copy that was shown before.
    EXPECT_EQ(rig.navigation.shownDocument(), std::nullopt);
    EXPECT_FALSE(editURLs(rig.listed(kCall.mix())).contains(brief.url));
    EXPECT_EQ(rig.lastLog(),
              "info: Moved the edited copy “2025-03-05 09.00 Call - Brief.txt” to the Trash (Undo Make Edited Copy)");
    EXPECT_EQ(rig.undoManager.redoActionName(), "Make Edited Copy");

    rig.redo();
    // The redo brings the file itself back from the Trash, with the text it had, and leaves no
    // record of it there.
    EXPECT_EQ(rig.folder.read(kCall.base + " - Brief.txt"), "Brief\n");
    EXPECT_EQ(trashedFrom(rig.folder), QStringList());
    EXPECT_TRUE(editURLs(rig.listed(kCall.mix())).contains(brief.url));
    EXPECT_EQ(rig.navigation.shownDocument(), brief.url);
    EXPECT_EQ(rig.lastLog(), "info: Put the edited copy “2025-03-05 09.00 Call - Brief.txt” back (Redo Make Edited Copy)");
    EXPECT_EQ(rig.undoManager.undoActionName(), "Make Edited Copy");
}

TEST(RecordingActionsTrash, AnEditedCopyGoesWhileItsRecordingIsBusyAndComesBackShown)
{
    Scene scene;
    test::RecordingActionsRig& rig = scene.rig;
    AppModel::TranscriptionState running;
    running.kind = AppModel::TranscriptionState::Kind::running;
    // A running transcription bars renaming and trashing the recording, but not trashing an edited
    // copy. The state stays set to the end, so the undo takes place while the recording is busy
    // too.
    rig.app.states.transcriptions.setTranscription(scene.mix(kCall), running);
    // Taken before the move, since the copy is gone from the listing afterwards and the checks
    // still need its address.
    const RecordingLibrary::Item item = rig.listed(kCall.mix());
    const RecordingLibrary::Edit shortCopy = item.edits.first();
    rig.navigation.setShownDocument(shortCopy.url);

    rig.moveEditToTrash(shortCopy, item);
    EXPECT_EQ(trashedFrom(rig.folder), QStringList{kCall.edit()});
    EXPECT_EQ(rig.navigation.shownDocument(), std::nullopt);
    // The recording itself stays listed, now without an edited copy.
    EXPECT_TRUE(rig.listed(kCall.mix()).edits.isEmpty());
    EXPECT_EQ(rig.lastLog(), "info: Moved “2025-03-05 09.00 Call - Short.txt” to the Trash");

    rig.undo();
    EXPECT_EQ(rig.folder.read(kCall.edit()), RecordingOnDisk::editText(kCall.base));
    EXPECT_EQ(editURLs(rig.listed(kCall.mix())), QStringList{shortCopy.url});
    // Coming back, the copy is shown again, although nothing was shown just before the undo.
    EXPECT_EQ(rig.navigation.shownDocument(), shortCopy.url);
    EXPECT_EQ(rig.lastLog(), "info: Put “2025-03-05 09.00 Call - Short.txt” back from the Trash");
    EXPECT_EQ(rig.undoManager.redoActionName(), "Move to Trash");
}

TEST(RecordingActionsTrash, WithoutAnUndoManagerEveryActionStillTakesPlace)
{
    // Each row pairs an action with the one sign that it took place; the log and the rest are left
    // to the tests above.
    const struct {
        const char* name;
        std::function<void(Scene&)> act;
        std::function<bool(const Scene&)> done;
    } rows[] = {
        {"rename", [](Scene& s) { s.rig.rename(s.rig.listed(kCall.mix()), "Budget"); },
         [](const Scene& s) { return QFile::exists(s.rig.folder.file("2025-03-05 09.00 Budget.m4a")); }},
        {"move to the Trash", [](Scene& s) { s.rig.moveToTrash(s.rig.listed(kCall.mix())); },
         [](const Scene& s) { return trashedFrom(s.rig.folder) == sorted(kCall.names()); }},
        {"move an edited copy to the Trash",
         [](Scene& s) {
             const RecordingLibrary::Item item = s.rig.listed(kCall.mix());
             s.rig.moveEditToTrash(item.edits.first(), item);
         },
         [](const Scene& s) { return trashedFrom(s.rig.folder) == QStringList{kCall.edit()}; }},
        {"an edited copy made",
         [](Scene& s) { s.rig.actions.editMade(s.rig.listed(kCall.mix()).edits.first(), s.mix(kCall)); },
         [](const Scene& s) { return s.rig.navigation.shownDocument() == s.rig.folder.file(kCall.edit()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        // The actions ask for the manager through a function that reads this flag, so setting it
        // after the rig was built still takes effect.
        scene.rig.hasUndoManager = false;
        row.act(scene);
        EXPECT_TRUE(row.done(scene));
        // The rig's manager exists but wasn't handed out, so no step may have reached it.
        EXPECT_FALSE(scene.rig.undoManager.canUndo());
    }
}

TEST(RecordingActions, MoveFilesOffTheMainThreadAndRegisterTheNextStepOnceTheyHaveMoved)
{
    using Rig = test::RecordingActionsRig;
    // Works out the copy's path from the rig it is given, since every row has a folder of its own.
    const auto briefOf = [](const Rig& rig) {
        return RecordingLibrary::Edit{"Brief", rig.folder.file(kCall.base + " - Brief.txt"), {}};
    };
    // `before` uses the rig's methods that wait, to reach a settled start. `act` calls the actions
    // or the undo manager directly, because the rig's own undo() or moveToTrash() would return
    // only after the move, when there is nothing left to observe.
    const struct {
        const char* name;
        std::function<void(Rig&)> before;
        std::function<void(Rig&)> act;
        QString undo;  // the action names offered once the files have moved
        QString redo;
    } rows[] = {
        {"Move to Trash", [](Rig&) {}, [](Rig& rig) { rig.actions.moveToTrash(rig.listed(kCall.mix())); },
         "Move to Trash", ""},
        {"its undo", [](Rig& rig) { rig.moveToTrash(rig.listed(kCall.mix())); },
         [](Rig& rig) { rig.undoManager.undo(); }, "", "Move to Trash"},
        {"its redo",
         [](Rig& rig) {
             rig.moveToTrash(rig.listed(kCall.mix()));
             rig.undo();
         },
         [](Rig& rig) { rig.undoManager.redo(); }, "Move to Trash", ""},
        {"a rename's undo", [](Rig& rig) { rig.rename(rig.listed(kCall.mix()), "Budget"); },
         [](Rig& rig) { rig.undoManager.undo(); }, "", "Rename"},
        {"a rename's redo",
         [](Rig& rig) {
             rig.rename(rig.listed(kCall.mix()), "Budget");
             rig.undo();
         },
         [](Rig& rig) { rig.undoManager.redo(); }, "Rename", ""},
        {"an edited copy to the Trash", [](Rig&) {},
         [](Rig& rig) {
             const RecordingLibrary::Item item = rig.listed(kCall.mix());
             rig.actions.moveEditToTrash(item.edits.first(), item);
         },
         "Move to Trash", ""},
        {"its undo",
         [](Rig& rig) {
             const RecordingLibrary::Item item = rig.listed(kCall.mix());
             rig.moveEditToTrash(item.edits.first(), item);
         },
         [](Rig& rig) { rig.undoManager.undo(); }, "", "Move to Trash"},
        {"Undo Make Edited Copy",
         [&](Rig& rig) {
             // The file has to exist before the copy is announced: the undo moves it to the Trash.
             rig.folder.make(kCall.base + " - Brief.txt", "Brief\n");
             rig.actions.editMade(briefOf(rig), rig.folder.file(kCall.mix()));
         },
         [](Rig& rig) { rig.undoManager.undo(); }, "", "Make Edited Copy"},
        {"its redo",
         [&](Rig& rig) {
             rig.folder.make(kCall.base + " - Brief.txt", "Brief\n");
             rig.actions.editMade(briefOf(rig), rig.folder.file(kCall.mix()));
             rig.undo();
         },
         [](Rig& rig) { rig.undoManager.redo(); }, "Make Edited Copy", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene;
        Rig& rig = scene.rig;
        // Atomic, as the trash function may run on another thread, and shared, so that the
        // function holds on to the counter itself.
        auto onMain = std::make_shared<std::atomic<int>>(0);
        // The current thread is captured here, while the test's own thread runs. Asked for inside
        // the function alone, it would be the thread of whoever calls it.
        rig.trash = [onMain, main = QThread::currentThread()](const QString& path) {
            if (QThread::currentThread() == main)
                ++*onMain;
            return RecordingFiles::systemTrash(path);
        };
        row.before(rig);
        // The start must be at rest, or the next check could be seeing a move left over from
        // `before`.
        ASSERT_FALSE(rig.actions.isMovingFiles());
        row.act(rig);
        EXPECT_TRUE(rig.actions.isMovingFiles()) << "the files move in the background";
        EXPECT_FALSE(rig.actions.canChange(scene.mix(kCall))) << "no other change meanwhile";
        // In the rows for undo and redo a step was on offer until `act` took it. Its counterpart
        // may appear only after the move, so for the moment neither side has one.
        EXPECT_FALSE(rig.undoManager.canUndo() || rig.undoManager.canRedo()) << "no step before the files have moved";
        rig.settle();
        EXPECT_EQ(rig.undoManager.undoActionName(), row.undo);
        EXPECT_EQ(rig.undoManager.redoActionName(), row.redo);
        // The bar on changes is lifted again once the files have moved.
        EXPECT_TRUE(rig.actions.canChange(scene.mix(kCall)));
        EXPECT_FALSE(rig.navigation.fileProblem());
        // Counts calls of the trash function and nothing else. Files that move by other means,
        // such as those put back from the Trash, are covered by the isMovingFiles check above.
        EXPECT_EQ(*onMain, 0);
    }
}

TEST(RecordingActions, ARecordingMayChangeUnlessItsTranscriptionWaitsOrRunsOrAnAnswerIsWritten)
{
    using Kind = AppModel::TranscriptionState::Kind;
    using AnswerKind = AppModel::AnalysisState::Kind;
    // Only a countdown, a running transcription and a running answer bar a change. States that
    // have ended, well or badly, leave the recording free.
    const struct {
        const char* name;
        std::optional<Kind> transcription;
        std::optional<AnswerKind> answer;
        bool free;
    } rows[] = {
        {"no state", {}, {}, true},
        {"counting down", Kind::countdown, {}, false},
        {"transcribing", Kind::running, {}, false},
        {"transcribed", Kind::done, {}, true},
        {"failed", Kind::failed, {}, true},
        {"cancelled", Kind::cancelled, {}, true},
        {"an answer written", {}, AnswerKind::running, false},
        {"an answer done, transcribed", Kind::done, AnswerKind::done, true},
        {"an answer failed", {}, AnswerKind::failed, true},
    };
    test::RecordingActionsRig rig;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingLibrary::Item item;
        // The row's name makes the address, as in “/recordings/transcribed.m4a”, so the rows can
        // share one rig without meeting each other's states. No such file exists: the answer comes
        // from the states alone.
        item.url = "/recordings/" + QString(row.name) + ".m4a";
        if (row.transcription) {
            AppModel::TranscriptionState state;
            state.kind = *row.transcription;
            rig.app.states.transcriptions.setTranscription(item.url, state);
        }
        if (row.answer) {
            AppModel::AnalysisState state;
            state.kind = *row.answer;
            // The answer is filed under a fresh id, so a running answer counts whichever prompt it
            // belongs to.
            rig.app.states.analyses.setAnalysis({item.url, QUuid::createUuid()}, state);
        }
        // Clears the request of the row before. “no state” leaves one behind, and “counting down”
        // would then find it where it expects none.
        rig.navigation.setRenaming(std::nullopt);
        EXPECT_EQ(rig.actions.canChange(item.url), row.free);
        // Unlike a rename, asking while the recording is busy is turned down without an error: the
        // request just isn't set.
        rig.actions.askToRename(item);
        EXPECT_EQ(rig.navigation.renaming(),
                  row.free ? std::optional(MainWindowNavigation::RenameRequest{item.url}) : std::nullopt);
    }
}

TEST(RecordingActions, TheApplicationsEffectsReachTheAppModelAndTheSharedLog)
{
    test::RecordingRoadRig app;
    const RecordingActions::Effects effects = RecordingActions::Effects::app(*app.model);
    // Both the transcription and the recorder refer to the recording by its old paths, so the move
    // has several places to follow.
    AppModel::TranscriptionState done;
    done.kind = AppModel::TranscriptionState::Kind::done;
    done.url = "/r/Call.txt";
    app.states.transcriptions.setTranscription("/r/Call.m4a", done);
    app.states.recorder.setState(AppModel::RecorderState::saved("/r/Call.m4a"));

    // The mix's pair changes the key of the transcription and the recorder's saved path; the
    // transcript's pair changes the address inside the transcription.
    effects.filesMoved({{"/r/Call.m4a", "/r/Budget.m4a"}, {"/r/Call.txt", "/r/Budget.txt"}});
    EXPECT_EQ(app.model->state(), AppModel::RecorderState::saved("/r/Budget.m4a"));
    EXPECT_FALSE(app.model->transcriptions().contains("/r/Call.m4a"));
    ASSERT_TRUE(app.model->transcriptions().contains("/r/Budget.m4a"));
    EXPECT_EQ(app.model->transcriptions().value("/r/Budget.m4a").url, "/r/Budget.txt");

    effects.recordingTrashed("/r/Budget.m4a");
    // Settles only that the recorder no longer points to the trashed file, not which state it
    // takes instead.
    EXPECT_NE(app.model->state(), AppModel::RecorderState::saved("/r/Budget.m4a"));

    // The log is shared by the whole process, so a random id in the message makes sure that the
    // last entry is the one written here.
    const QString message = "Moved “" + QUuid::createUuid().toString() + "” to the Trash";
    effects.log(ActivityEntry::Level::info, message, QString("a.m4a"));
    const ActivityEntry& last = ActivityLog::shared().entries().last();
    EXPECT_EQ(last.message, message);
    EXPECT_EQ(last.category, ActivityEntry::Category::recording);
    EXPECT_EQ(last.level, ActivityEntry::Level::info);
    EXPECT_EQ(last.details, "a.m4a");
}

} // namespace pm::recording_actions_trash_test
