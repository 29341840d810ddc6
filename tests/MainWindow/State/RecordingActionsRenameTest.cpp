/*
 * Checks the renaming of a recording over real files in three cases: a rename followed by undo and
 * redo, a rename that is refused, and an undo that can't be carried out. Scene puts one recording
 * on disk, lists and selects it and loads its microphone track, so that a rename has a listing, a
 * selection and a player to carry along. Its expectFiles then looks at the disk and its
 * expectFollowed at the state in memory. Files are compared by identity as well as by name, which
 * shows that they were moved and not made anew under another id.
 */
#include "MainWindow/State/RecordingActionsRig.h"
#include "Support/QtPrinters.h"

namespace pm::recording_actions_rename_test {

namespace {

using State = AppModel::TranscriptionState;
using test::RecordingOnDisk;

// The id is drawn once, when the constant is made, and copies keep it. kBudget draws an id of its
// own that no file here carries: it serves for its names and its title.
const RecordingOnDisk kCall{"2025-03-04 10.30 Call"};
const RecordingOnDisk kBudget{"2025-03-04 10.30 Budget"};

// Works on a copy, so the caller's list keeps its order. The folder's names needn't come in the
// order of names(), so both sides of a comparison pass through here.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// "2025-03-04 10.30 Call" listed, selected, and its microphone track in the player.
class Scene {
public:
    Scene()
    {
        call.make(rig.folder);
        rig.list();
        rig.navigation.setSelection(MainWindowSelection::recording(rig.folder.file(call.mix())));
        rig.sounds.addFile(rig.folder.file(call.microphone()), 60);
        rig.player.play(rig.folder.file(call.microphone()));
    }

    // The folder holds the files of the recording named `named`, their first lines reading `titled`.
    void expectFiles(const RecordingOnDisk& named, const RecordingOnDisk& titled)
    {
        // Compares the whole folder, so a file left behind under an old name fails the check as
        // surely as a missing one.
        EXPECT_EQ(sorted(rig.folder.names()), sorted(named.names()));
        // The transcript and the edited copy begin with the base name, so a rename changes their
        // text. The answer holds no title and must stay as it was.
        EXPECT_EQ(rig.folder.read(named.transcript()), RecordingOnDisk::transcriptText(titled.base));
        EXPECT_EQ(rig.folder.read(named.edit()), RecordingOnDisk::editText(titled.base));
        EXPECT_EQ(rig.folder.read(named.answer()), RecordingOnDisk::answerText());
        EXPECT_EQ(rig.folder.read(named.mix()), "mix");
        for (const QString& name : named.names()) {
            const std::optional<RecordingIdentity> identity = RecordingIdentity::read(rig.folder.file(name));
            // Guards the dereference below. A failed ASSERT leaves this helper but not the test
            // that called it.
            ASSERT_TRUE(identity) << name.toStdString();
            // Held against the id the files were made with, not against named.id, which differs
            // when `named` is kBudget.
            EXPECT_EQ(identity->id, call.id) << name.toStdString();
        }
    }

    // Where the window and the rest of the application see the recording.
    void expectFollowed(const RecordingOnDisk& named)
    {
        const QString mix = rig.folder.file(named.mix());
        EXPECT_EQ(rig.navigation.recording(), mix);
        EXPECT_EQ(rig.player.url(), rig.folder.file(named.microphone()));
        // Exactly one item: the old and the new name must not be listed side by side.
        ASSERT_EQ(rig.library.items().size(), 1);
        EXPECT_EQ(rig.library.items().first().url, mix);
        EXPECT_EQ(rig.library.items().first().edits.first().url, rig.folder.file(named.edit()));
        ASSERT_FALSE(rig.moved.isEmpty());
        // The answer is last in names(), so it is the last move of a rename or a redo. An undo
        // logs its moves the other way round, which is why the undo below is checked without this
        // helper.
        EXPECT_EQ(rig.moved.last().last().to, rig.folder.file(named.answer()));
    }

    // One line per file, in the recording's order of files or the reverse.
    static QString renames(const RecordingOnDisk& from, const RecordingOnDisk& to, bool lastFirst = false)
    {
        QStringList lines;
        // names() lists the same kinds of file in the same order for both recordings, so equal
        // indexes pair an old name with its new one. The first pair reads “2025-03-04 10.30
        // Call.m4a → 2025-03-04 10.30 Budget.m4a”; with lastFirst it ends up on the last line.
        for (qsizetype i = 0; i < from.names().size(); ++i) {
            const QString line = from.names().at(i) + " → " + to.names().at(i);
            lastFirst ? lines.prepend(line) : lines.append(line);
        }
        return lines.join('\n');
    }

    RecordingOnDisk call = kCall;
    test::RecordingActionsRig rig;
};

} // namespace

TEST(RecordingActionsRename, MovesEveryFileRewritesTitleLinesAndUndoAndRedoAlternate)
{
    Scene scene;
    test::RecordingActionsRig& rig = scene.rig;
    const RecordingOnDisk call = kCall;
    const RecordingOnDisk budget = kBudget;

    // The spaces and the line break around the title are dropped and the date and time in front
    // stay, so “2025-03-04 10.30 Call” becomes “2025-03-04 10.30 Budget”.
    EXPECT_EQ(rig.rename(rig.listed(call.mix()), "  Budget\n"), std::nullopt);
    // The rename has reported its end by now, but the library may still be refreshing, and its
    // listing is checked next.
    rig.settle();
    scene.expectFiles(budget, budget);
    scene.expectFollowed(budget);
    EXPECT_EQ(rig.library.items().first().title, "Budget");
    EXPECT_EQ(rig.lastLog(), "info: Renamed “2025-03-04 10.30 Call” to “2025-03-04 10.30 Budget”\n"
                                 + Scene::renames(call, budget));
    EXPECT_EQ(rig.undoManager.undoActionName(), "Rename");

    // Another recording selected meanwhile: undo selects the renamed one all the same.
    rig.navigation.setSelection(MainWindowSelection::recorder());
    rig.undo();
    scene.expectFiles(call, call);
    EXPECT_EQ(rig.navigation.recording(), rig.folder.file(call.mix()));
    EXPECT_EQ(rig.player.url(), rig.folder.file(call.microphone()));
    EXPECT_EQ(rig.lastLog(), "info: Renamed “2025-03-04 10.30 Budget” back to “2025-03-04 10.30 Call”\n"
                                 + Scene::renames(budget, call, true));
    EXPECT_EQ(rig.undoManager.redoActionName(), "Rename");

    rig.redo();
    scene.expectFiles(budget, budget);
    scene.expectFollowed(budget);
    EXPECT_EQ(rig.lastLog(), "info: Renamed “2025-03-04 10.30 Call” to “2025-03-04 10.30 Budget” again\n"
                                 + Scene::renames(call, budget));
    EXPECT_EQ(rig.undoManager.undoActionName(), "Rename");
}

TEST(RecordingActionsRename, ARefusedRenameMovesNothingAndANameProblemComesBeforeTheBusyCheck)
{
    const auto transcription = [](State::Kind kind) {
        return [kind](test::RecordingActionsRig& rig, const QString& recording) {
            State state;
            state.kind = kind;
            rig.app.states.transcriptions.setTranscription(recording, state);
        };
    };
    const auto answering = [](test::RecordingActionsRig& rig, const QString& recording) {
        AppModel::AnalysisState running;
        running.kind = AppModel::AnalysisState::Kind::running;
        rig.app.states.analyses.setAnalysis({recording, QUuid::createUuid()}, running);
    };
    const QString busyText = "Its transcription or an answer to a prompt is being written: try again once it's done.";
    const QString separatorText = "A name can't contain “/” or “:”.";
    // The first row is bad in two ways, and the refusal must name the separator, which pins the
    // order of the checks. The last row's title is “Call” again once trimmed: with nothing to
    // change, it passes even while the recording is busy.
    const struct {
        const char* name;
        std::function<void(test::RecordingActionsRig&, const QString&)> makeBusy;
        QString title;
        QString refusal;  // empty: no error
    } rows[] = {
        {"a bad name while counting down", transcription(State::Kind::countdown), "a:b", separatorText},
        {"while counting down", transcription(State::Kind::countdown), "Budget", busyText},
        {"while transcribing", transcription(State::Kind::running), "Budget", busyText},
        {"while an answer is written", answering, "Budget", busyText},
        {"the same title with spaces, while transcribing", transcription(State::Kind::running), " Call ", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row, so no busy state, log line or undo step carries over to the
        // next.
        Scene scene;
        test::RecordingActionsRig& rig = scene.rig;
        const QString mix = rig.folder.file(kCall.mix());
        row.makeBusy(rig, mix);
        QString refusal;
        try {
            // A refusal is thrown at once, before the rig begins to wait. The row without a
            // refusal does wait, so a rename that changes nothing still has to report its end.
            rig.rename(rig.listed(kCall.mix()), row.title);
        } catch (const AppError& error) {
            refusal = error.localizedDescription();
        }
        EXPECT_EQ(refusal, row.refusal);
        scene.expectFiles(kCall, kCall);
        EXPECT_EQ(rig.listed(kCall.mix()).title, "Call");
        EXPECT_EQ(rig.navigation.recording(), mix);
        EXPECT_TRUE(rig.moved.isEmpty());
        EXPECT_EQ(rig.logLines(), QStringList());
        EXPECT_FALSE(rig.undoManager.canUndo());
    }
}

TEST(RecordingActionsRename, AnUndoThatCantMoveAFileBackLeavesEveryFileRenamedAndOffersNoRedo)
{
    Scene scene;
    test::RecordingActionsRig& rig = scene.rig;
    EXPECT_EQ(rig.rename(rig.listed(kCall.mix()), "Budget"), std::nullopt);
    // A new file under an old name: the answer can't go back, so nothing does.
    rig.folder.make(kCall.answer(), "someone else's");

    rig.undo();
    // Six names: the five renamed files and the one in the way. Had some files gone back before
    // the failure, old names would show up here.
    EXPECT_EQ(sorted(rig.folder.names()), sorted(kBudget.names() << kCall.answer()));
    EXPECT_EQ(rig.folder.read(kBudget.transcript()), RecordingOnDisk::transcriptText(kBudget.base));
    EXPECT_EQ(rig.folder.read(kBudget.edit()), RecordingOnDisk::editText(kBudget.base));
    const std::optional<MainWindowNavigation::FileProblem> problem = rig.navigation.fileProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->title, "Couldn't Undo Rename");
    // Only the start is compared, as the reason that follows comes from the failed move.
    EXPECT_TRUE(problem->message.startsWith("“2025-03-04 10.30 Budget” couldn't be renamed back: "))
        << problem->message.toStdString();
    EXPECT_EQ(rig.lastLog(), "error: " + problem->title + "\n" + problem->message);
    EXPECT_FALSE(rig.undoManager.canRedo());
    EXPECT_EQ(rig.navigation.recording(), rig.folder.file(kBudget.mix()));
}

} // namespace pm::recording_actions_rename_test
