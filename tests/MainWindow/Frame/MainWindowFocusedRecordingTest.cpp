/*
 * Tests the bridge that turns the main window's situation into one optional state and runs
 * commands on the recording shown there. Each test builds a rig, changes its navigation, player,
 * app model states or key flag, lets the bridge recompute, and then compares the published state
 * or what a command left behind. Recomputation is asked for by a change but runs on a later turn
 * of the event loop, so tests wait with the rig's recompute or by spinning until a condition
 * holds. Commands are also called between a change and its recomputation, to check that they go by
 * the present situation. Two tests share one table of commands and a snapshot of effects, which
 * show that a command without a state changes nothing.
 */
#include "MainWindow/Frame/FocusedRecordingRig.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

namespace pm {

// Failure messages name the fields, not the bytes.
void PrintTo(const FocusedRecording::State& state, std::ostream* out)
{
    *out << "{" << state.recording.url.toStdString() << (state.isPlaying ? ", playing" : "")
         << (state.isTranscribing ? ", transcribing" : "") << (state.hasSpeakers ? ", speakers" : "")
         << (state.analysis ? ", answer " + state.analysis->url.toStdString() : std::string())
         << (state.edit ? ", edit " + state.edit->url.toStdString() : std::string())
         << (state.canExportSubtitles ? ", subtitles" : "") << (state.canChangeFiles ? ", free" : ", busy")
         << (state.isEditingText ? ", editing text" : "") << "}";
}

namespace focused_recording_test {

namespace {

using State = FocusedRecording::State;
using Rig = test::FocusedRecordingRig;
using TranscriptionKind = AppModel::TranscriptionState::Kind;
using AnalysisKind = AppModel::AnalysisState::Kind;

// A route that needs a key, and the rig stores none: nothing is launched to find a model.
const ModelChoice kModel{Route::openRouter, QStringLiteral("anthropic/claude-sonnet-4")};

// Sets the kind alone and leaves the other fields at their defaults, which is enough for tests
// that put a state in place directly instead of having the app model transcribe something.
AppModel::TranscriptionState transcription(TranscriptionKind kind)
{
    AppModel::TranscriptionState state;
    state.kind = kind;
    return state;
}

// Unlike its transcription counterpart this also names a model, so the state looks like that of an
// answer somebody asked for. It is stored directly and starts no work.
AppModel::AnalysisState analysis(AnalysisKind kind)
{
    AppModel::AnalysisState state;
    state.kind = kind;
    state.model = kModel;
    return state;
}

// Fills in name and text only. The id stays as AnalysisPrompt makes it, and answers are looked up
// by that id, so a test that starts an answer and checks it later has to keep one prompt rather
// than call this twice.
AnalysisPrompt prompt()
{
    AnalysisPrompt made;
    made.name = QStringLiteral("Risks");
    made.text = QStringLiteral("Which risks came up?");
    return made;
}

// What every command could leave behind: calls to the services, files, the pasteboard, the
// player, the navigation's requests and flags, the app model's states.
struct Effects {
    QStringList calls;
    QStringList files;
    QStringList pasteboardTypes;
    std::optional<QString> playerURL;
    bool playing = false;
    // These flags keep only whether a request is pending, not which recording it is for. That is
    // enough to see a command open something, as the snapshot is compared with one taken just
    // before the command.
    bool renaming = false, naming = false, editing = false, replacing = false;
    bool confirmsTranscribeAgain = false, browsesTranscriptionModels = false, browsesPromptModels = false;
    bool asksCustomPrompt = false;
    std::optional<ModelChoice> transcriptionModel;
    QHash<QString, AppModel::TranscriptionState> transcriptions;
    QHash<AppModel::AnalysisKey, AppModel::AnalysisState> analyses;
    // The defaulted comparison covers every member, so a new field takes part without a change
    // here. It must also be filled in by effects(), or it would be equal in both snapshots and
    // show nothing.
    bool operator==(const Effects&) const = default;
};

// Copies everything by value, so the snapshot taken before a command stays as it was while the rig
// goes on changing. Comparing it with a second one taken after the command shows what the command
// did.
Effects effects(const Rig& rig)
{
    const MainWindowNavigation& navigation = rig.navigation;
    Effects seen;
    seen.calls = rig.calls;
    seen.files = rig.filesInFolder();
    seen.pasteboardTypes = rig.pasteboard.types();
    seen.playerURL = rig.player.url();
    seen.playing = rig.player.isPlaying();
    seen.renaming = navigation.renaming().has_value();
    seen.naming = navigation.naming().has_value();
    seen.editing = navigation.editing().has_value();
    seen.replacing = navigation.replacing().has_value();
    seen.confirmsTranscribeAgain = navigation.confirmsTranscribeAgain();
    seen.browsesTranscriptionModels = navigation.browsesTranscriptionModels();
    seen.browsesPromptModels = navigation.browsesPromptModels().has_value();
    seen.asksCustomPrompt = navigation.asksCustomPrompt();
    seen.transcriptionModel = navigation.transcriptionModel();
    seen.transcriptions = rig.app.model->transcriptions();
    seen.analyses = rig.app.model->analyses();
    return seen;
}

// The name goes into the failure trace, since the tests loop over commands and the failing line
// alone would not tell which one ran.
struct Command {
    const char* name;
    std::function<void(FocusedRecording&)> run;
};

// The table is built once and shared by the tests that expect commands to do nothing. A command
// added to FocusedRecording is covered by them only when it gets a row here.
const QList<Command>& everyCommand()
{
    // Static storage lets the lambdas below use the prompt without capturing it, and keeps it
    // alive as long as the table that refers to it.
    static const AnalysisPrompt asked = prompt();
    static const QList<Command> commands = {
        {"showInFileManager", [](FocusedRecording& f) { f.showInFileManager(); }},
        {"rename", [](FocusedRecording& f) { f.rename(); }},
        {"moveToTrash", [](FocusedRecording& f) { f.moveToTrash(); }},
        {"togglePlayback", [](FocusedRecording& f) { f.togglePlayback(); }},
        {"transcribe", [](FocusedRecording& f) { f.transcribe(kModel); }},
        {"browseTranscriptionModels", [](FocusedRecording& f) { f.browseTranscriptionModels(); }},
        {"browsePromptModels", [](FocusedRecording& f) { f.browsePromptModels(asked); }},
        {"askCustomPrompt", [](FocusedRecording& f) { f.askCustomPrompt(); }},
        {"nameSpeakers", [](FocusedRecording& f) { f.nameSpeakers(); }},
        {"cancelTranscription", [](FocusedRecording& f) { f.cancelTranscription(); }},
        {"makeEditedCopy", [](FocusedRecording& f) { f.makeEditedCopy(); }},
        {"findAndReplace", [](FocusedRecording& f) { f.findAndReplace(); }},
        {"exportSubtitles", [](FocusedRecording& f) { f.exportSubtitles(); }},
        {"analyze", [](FocusedRecording& f) { f.analyze(asked); }},
        {"analyze with a model", [](FocusedRecording& f) { f.analyze(asked, kModel); }},
        {"openDocument", [](FocusedRecording& f) { f.openDocument(); }},
        {"copyDocument", [](FocusedRecording& f) { f.copyDocument(); }},
    };
    return commands;
}

// Answers started by a check end in the background; they are waited for before the rig goes.
bool answersEnded(const Rig& rig)
{
    // With no answers at all the loop body doesn't run and the wait ends at once. Otherwise one
    // running answer is enough to go on waiting; an answer that failed counts as ended just like
    // one that is done.
    return test::spinUntil([&] {
        for (const AppModel::AnalysisState& state : rig.app.model->analyses()) {
            if (state.kind == AnalysisKind::running)
                return false;
        }
        return true;
    });
}

} // namespace

// Makes changes in the navigation, the transcription states and the player without letting the
// event loop turn, then checks that they end in a single recomputation and a single signal. The
// final state has to contain the effect of each of the five.
TEST(MainWindowFocusedRecording, FiveChangesBeforeTheLoopTurnsAreRecomputedOnceWithAllOfThem)
{
    Rig rig;
    EXPECT_EQ(rig.bridge->state(), std::nullopt) << "no state before the first recomputation";
    ASSERT_TRUE(rig.recompute());
    QSignalSpy changes(rig.bridge.get(), &FocusedRecording::stateChanged);
    // The recomputation above has already been counted, so the checks compare with this value
    // instead of with zero.
    const int before = rig.recomputations;

    rig.navigation.documentLoaded(rig.transcript, true);
    rig.navigation.transcriptLoaded(rig.standup, true);
    rig.app.states.transcriptions.setTranscription(rig.standup, transcription(TranscriptionKind::countdown));
    rig.navigation.setShownDocument(rig.answer);
    rig.player.play(rig.standup);
    EXPECT_EQ(rig.recomputations, before) << "never inside the notification that asked for it";

    ASSERT_TRUE(test::spinUntil([&] { return rig.recomputations > before; }));
    // The wait above ends at the first recomputation. These extra turns give a second one, had it
    // been queued, the chance to run and be counted before the exact comparison.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(rig.recomputations, before + 1);
    EXPECT_EQ(changes.count(), 1);

    // Starts from the plain listed state and adds what the five calls should cause. The countdown
    // accounts for two fields: it sets isTranscribing and takes canChangeFiles away. Subtitles
    // stay possible with the answer shown, because they come from the transcript.
    State expected = rig.listedState(rig.standup);
    expected.canExportSubtitles = true;
    expected.hasSpeakers = true;
    expected.isTranscribing = true;
    expected.canChangeFiles = false;
    expected.analysis = rig.listedAnswer();
    expected.isPlaying = true;
    EXPECT_EQ(rig.bridge->state(), expected);
}

// Walks one rig through a chain of situations, so the order of the rows matters: what was loaded
// or reported in an early row still counts in later ones. The last row relies on this, as it
// expects subtitles and speakers after the recorder and an unlisted recording were selected,
// without loading the transcript again.
TEST(MainWindowFocusedRecording, TheStateFollowsTheWindowAndIsPublishedOnlyWhenItChanges)
{
    Rig rig;
    const QString gone = rig.folder + QStringLiteral("/Gone.m4a");
    const AnalysisPrompt asked = prompt();
    const State listed = rig.listedState(rig.standup);
    // Each expected state is built from the listed state, not from the row before, so a row has to
    // repeat the fields that still hold. Leaving one out means that it is expected to have gone
    // back.
    const auto with = [&](const std::function<void(State&)>& change) {
        State state = listed;
        change(state);
        return std::optional(state);
    };
    // Each step goes on from the one before.
    const struct {
        const char* name;
        std::function<void()> step;
        // Empty means that the bridge should publish no state at all in this situation.
        std::optional<State> expected;
    } steps[] = {
        {"shown, its transcript not loaded", [] {}, listed},
        {"the transcript loaded with timestamps", [&] { rig.navigation.documentLoaded(rig.transcript, true); },
         with([](State& s) { s.canExportSubtitles = true; })},
        {"its speakers reported", [&] { rig.navigation.transcriptLoaded(rig.standup, true); },
         with([](State& s) { s.canExportSubtitles = s.hasSpeakers = true; })},
        {"its transcription counts down",
         [&] { rig.app.states.transcriptions.setTranscription(rig.standup, transcription(TranscriptionKind::countdown)); },
         with([](State& s) {
             s.canExportSubtitles = s.hasSpeakers = s.isTranscribing = true;
             s.canChangeFiles = false;
         })},
        {"its transcription runs, which allows the same",
         [&] { rig.app.states.transcriptions.setTranscription(rig.standup, transcription(TranscriptionKind::running)); },
         with([](State& s) {
             // Equal to the expectation of the countdown row on purpose. The kind changed but the
             // state did not, so the loop below expects no signal for this step.
             s.canExportSubtitles = s.hasSpeakers = s.isTranscribing = true;
             s.canChangeFiles = false;
         })},
        {"its transcription failed",
         [&] { rig.app.states.transcriptions.setTranscription(rig.standup, transcription(TranscriptionKind::failed)); },
         with([](State& s) { s.canExportSubtitles = s.hasSpeakers = true; })},
        {"an answer is written",
         [&] { rig.app.states.analyses.setAnalysis({rig.standup, asked.id}, analysis(AnalysisKind::running)); },
         with([](State& s) {
             // An answer being written takes canChangeFiles away like a transcription does, but
             // isTranscribing stays false. The next row gets canChangeFiles back once the answer
             // is done.
             s.canExportSubtitles = s.hasSpeakers = true;
             s.canChangeFiles = false;
         })},
        {"the answer was written",
         [&] { rig.app.states.analyses.setAnalysis({rig.standup, asked.id}, analysis(AnalysisKind::done)); },
         with([](State& s) { s.canExportSubtitles = s.hasSpeakers = true; })},
        {"the answer shown: subtitles from the transcript", [&] { rig.navigation.setShownDocument(rig.answer); },
         with([&](State& s) {
             s.canExportSubtitles = s.hasSpeakers = true;
             s.analysis = rig.listedAnswer();
         })},
        {"the edited copy shown, its timestamps unknown", [&] { rig.navigation.setShownDocument(rig.edit); },
         with([&](State& s) {
             // canExportSubtitles is left out although the transcript has timestamps: with the
             // edited copy shown, subtitles would come from that copy, and nothing has been
             // reported about it yet. The next row loads it and the field returns.
             s.hasSpeakers = true;
             s.edit = rig.listedEdit();
         })},
        {"the edited copy loaded with timestamps", [&] { rig.navigation.documentLoaded(rig.edit, true); },
         with([&](State& s) {
             s.canExportSubtitles = s.hasSpeakers = true;
             s.edit = rig.listedEdit();
         })},
        {"its mix plays", [&] { rig.player.play(rig.standup); },
         with([&](State& s) {
             s.canExportSubtitles = s.hasSpeakers = s.isPlaying = true;
             s.edit = rig.listedEdit();
         })},
        {"another recording plays", [&] { rig.player.play(rig.call); },
         with([&](State& s) {
             // The player is still playing, but another recording, so isPlaying is false again:
             // the field is about the shown recording, not about the player as a whole.
             s.canExportSubtitles = s.hasSpeakers = true;
             s.edit = rig.listedEdit();
         })},
        {"text is edited", [&] { rig.editing = true; },
         with([&](State& s) {
             s.canExportSubtitles = s.hasSpeakers = s.isEditingText = true;
             s.edit = rig.listedEdit();
         })},
        {"another window is key", [&] { rig.key = false; }, std::nullopt},
        {"the main window is key again", [&] { rig.key = true; },
         with([&](State& s) {
             s.canExportSubtitles = s.hasSpeakers = s.isEditingText = true;
             s.edit = rig.listedEdit();
         })},
        {"the recorder", [&] { rig.navigation.setSelection(MainWindowSelection::recorder()); }, std::nullopt},
        {"a recording the folder doesn't list", [&] { rig.navigation.open(gone, false, std::nullopt); },
         std::nullopt},
        {"the recording again, its document no longer shown",
         [&] { rig.navigation.open(rig.standup, false, std::nullopt); },
         with([](State& s) { s.canExportSubtitles = s.hasSpeakers = s.isEditingText = true; })},
    };
    QSignalSpy changes(rig.bridge.get(), &FocusedRecording::stateChanged);
    // Starts empty like the bridge, which has no state before its first recomputation. The first
    // row therefore counts as a change and expects one signal.
    std::optional<State> published;
    for (const auto& row : steps) {
        SCOPED_TRACE(row.name);
        const int signalsBefore = int(changes.count());
        row.step();
        ASSERT_TRUE(rig.recompute());
        EXPECT_EQ(rig.bridge->state(), row.expected);
        // A signal is expected only if this row's state differs from the last one published. Going
        // from the recorder to an unlisted recording, for example, is empty to empty and must give
        // 0, while coming back to the recording gives 1.
        EXPECT_EQ(changes.count() - signalsBefore, row.expected == published ? 0 : 1);
        published = rig.bridge->state();
    }
}

// Uses two real widgets instead of the rig's key flag, to check that the bridge notices by itself
// when the active window changes. Nothing here calls recompute or setNeedsUpdate.
TEST(MainWindowFocusedRecording, TheStateFollowsTheKeyWindow)
{
    Rig rig;
    QWidget main, other;
    rig.key = false;
    // Activation is up to the desktop and arrives through the event loop, so the helper waits
    // until the window reports itself active. The callers assert its result, since the later
    // checks mean nothing if the window never became active.
    const auto activate = [](QWidget& window) {
        window.show();
        window.activateWindow();
        return test::spinUntil([&] { return window.isActiveWindow(); });
    };
    // The key window as the desktop tells it, with no other call to the bridge.
    rig.bridge.reset();
    // The old bridge is dropped first, as a plain assignment would build the new one while the old
    // one still existed. The new bridge asks the widget whether it is active, so rig.key no longer
    // matters from here on.
    rig.bridge = std::make_unique<MainWindowFocusedRecording>(
        rig.navigation, rig.library, rig.player, rig.transcriptions, rig.analyses, rig.actions,
        rig.app.model.get(),
        [&main] { return main.isActiveWindow(); }, [] { return false; });
    const std::optional<State> shown = rig.listedState(rig.standup);

    ASSERT_TRUE(activate(main));
    EXPECT_TRUE(test::spinUntil([&] { return rig.bridge->state() == shown; }));
    ASSERT_TRUE(activate(other));
    EXPECT_TRUE(test::spinUntil([&] { return rig.bridge->state() == std::nullopt; }));
    ASSERT_TRUE(activate(main));
    EXPECT_TRUE(test::spinUntil([&] { return rig.bridge->state() == shown; }))
        << "the same state comes back with nothing else changed";
}

// Runs each command in each situation that has no state, with a new rig for every pair, so that
// nothing left by one command can hide or cause the effect of another.
TEST(MainWindowFocusedRecording, WithoutAStateEveryCommandDoesNothing)
{
    const struct {
        const char* name;
        std::function<void(Rig&)> leave;
    } cases[] = {
        {"another window is key", [](Rig& rig) { rig.key = false; }},
        {"the recorder is shown", [](Rig& rig) { rig.navigation.setSelection(MainWindowSelection::recorder()); }},
    };
    for (const auto& test : cases) {
        for (const Command& command : everyCommand()) {
            SCOPED_TRACE(std::string(test.name) + ": " + command.name);
            Rig rig;
            // Every command would act on the recording while it is shown.
            rig.navigation.documentLoaded(rig.transcript, true);
            rig.app.model->startCountdown(rig.standup, QDateTime::currentDateTimeUtc().addSecs(60));
            // Clears the transcription's state again. While it stood there canChangeFiles would be
            // false, and commands such as find and replace would do nothing for that reason,
            // whether or not the bridge had a state.
            rig.app.states.transcriptions.setTranscription(rig.standup, std::nullopt);
            ASSERT_TRUE(rig.recompute());
            // Proves that there was a state to lose. Without this the test would also pass with a
            // rig whose recording was not shown in the first place.
            ASSERT_TRUE(rig.bridge->state());
            test.leave(rig);
            ASSERT_TRUE(rig.recompute());
            ASSERT_EQ(rig.bridge->state(), std::nullopt);

            // Taken after leaving, because selecting the recorder may itself change what the
            // snapshot covers. Only what the command does lies between the two snapshots.
            const Effects before = effects(rig);
            command.run(*rig.bridge);
            EXPECT_EQ(effects(rig), before);
        }
    }
}

// A key pressed in the turn after the focus moved, before the recomputation it asked for,
// acts on where the focus is then, not on the state published a turn before.
TEST(MainWindowFocusedRecording, ACommandActsOnTheStateAsItIsWhenItRuns)
{
    {
        SCOPED_TRACE("the window became key again");
        Rig rig;
        rig.key = false;
        ASSERT_TRUE(rig.recompute());
        ASSERT_EQ(rig.bridge->state(), std::nullopt);
        rig.key = true;
        // Only asks for a recomputation. The event loop doesn't turn before the command on the
        // next line, so the last published state is still empty when rename is called.
        rig.bridge->setNeedsUpdate();
        rig.bridge->rename();
        EXPECT_EQ(rig.navigation.renaming(), MainWindowNavigation::RenameRequest{rig.standup});
        // The state is already the new one although no event was processed, so the command itself
        // brought it up to date before acting.
        EXPECT_EQ(rig.bridge->state(), rig.listedState(rig.standup));
    }
    for (const Command& command : everyCommand()) {
        SCOPED_TRACE(std::string("another window became key: ") + command.name);
        Rig rig;
        rig.navigation.documentLoaded(rig.transcript, true);
        rig.app.model->startCountdown(rig.standup, QDateTime::currentDateTimeUtc().addSecs(60));
        ASSERT_TRUE(rig.recompute());
        ASSERT_TRUE(rig.bridge->state());
        // The opposite direction: the published state still describes the recording, but the
        // window is no longer key. A command that trusted the published state would act here, for
        // example rename would leave a request and the snapshots would differ.
        rig.key = false;
        rig.bridge->setNeedsUpdate();
        const Effects before = effects(rig);
        command.run(*rig.bridge);
        EXPECT_EQ(effects(rig), before);
    }
}

// Runs one command per row on a rig of its own and checks the effect on the service calls, the
// navigation, the player or the app model. Rows that expect nothing to happen put the obstacle in
// place in their prepare step.
TEST(MainWindowFocusedRecording, CommandsActOnTheShownRecording)
{
    const AnalysisPrompt asked = prompt();
    const struct {
        const char* name;
        std::function<void(Rig&)> prepare;
        std::function<void(FocusedRecording&)> command;
        std::function<void(Rig&)> check;
    } cases[] = {
        {"Show in File Manager reveals all its files", [](Rig&) {}, [](FocusedRecording& f) { f.showInFileManager(); },
         [](Rig& rig) {
             // The expected call names the files in this order: the recording first, then its
             // transcript, edited copy and answer. The comparison is with the whole list of calls,
             // so a second call would fail it too.
             const QStringList files = {rig.standup, rig.transcript, rig.edit, rig.answer};
             EXPECT_EQ(rig.calls, QStringList{"showItems " + files.join('|')});
         }},
        {"Rename asks for the sheet", [](Rig&) {}, [](FocusedRecording& f) { f.rename(); },
         [](Rig& rig) { EXPECT_EQ(rig.navigation.renaming(), MainWindowNavigation::RenameRequest{rig.standup}); }},
        {"Play plays its mix", [](Rig&) {}, [](FocusedRecording& f) { f.togglePlayback(); },
         [](Rig& rig) {
             EXPECT_TRUE(rig.player.isPlaying());
             EXPECT_EQ(rig.player.url(), rig.standup);
         }},
        {"Pause pauses it", [](Rig& rig) { rig.player.play(rig.standup); },
         [](FocusedRecording& f) { f.togglePlayback(); }, [](Rig& rig) { EXPECT_FALSE(rig.player.isPlaying()); }},
        {"Transcribe asks before its transcript is replaced", [](Rig&) {},
         [](FocusedRecording& f) { f.transcribe(kModel); },
         [](Rig& rig) {
             // The recording has a transcript, so the command only remembers the model and raises
             // the question. The last check makes sure that no transcription was started before
             // the answer to it.
             EXPECT_EQ(rig.navigation.transcriptionModel(), kModel);
             EXPECT_TRUE(rig.navigation.confirmsTranscribeAgain());
             EXPECT_FALSE(rig.app.model->transcriptions().contains(rig.standup));
         }},
        {"Browse transcription models forgets the model chosen",
         [](Rig& rig) { rig.navigation.setTranscriptionModel(kModel); },
         [](FocusedRecording& f) { f.browseTranscriptionModels(); },
         [](Rig& rig) {
             // The prepare step had set a model, so finding none here shows that the command
             // cleared it.
             EXPECT_EQ(rig.navigation.transcriptionModel(), std::nullopt);
             EXPECT_TRUE(rig.navigation.browsesTranscriptionModels());
         }},
        {"Browse prompt models for a prompt", [](Rig&) {}, [&](FocusedRecording& f) { f.browsePromptModels(asked); },
         [&](Rig& rig) { EXPECT_EQ(rig.navigation.browsesPromptModels(), asked); }},
        {"Custom prompt", [](Rig&) {}, [](FocusedRecording& f) { f.askCustomPrompt(); },
         [](Rig& rig) { EXPECT_TRUE(rig.navigation.asksCustomPrompt()); }},
        {"Name speakers", [](Rig&) {}, [](FocusedRecording& f) { f.nameSpeakers(); },
         [](Rig& rig) { EXPECT_EQ(rig.navigation.naming(), MainWindowNavigation::NamingRequest{rig.standup}); }},
        {"Cancel transcription calls off its countdown",
         [](Rig& rig) { rig.app.model->startCountdown(rig.standup, QDateTime::currentDateTimeUtc().addSecs(60)); },
         [](FocusedRecording& f) { f.cancelTranscription(); },
         [](Rig& rig) {
             // The cancelled transcription keeps an entry with its own kind instead of
             // disappearing, so the state has to be there before its kind can be read.
             const std::optional<AppModel::TranscriptionState> state = rig.transcriptions.state(rig.standup);
             ASSERT_TRUE(state);
             EXPECT_EQ(state->kind, TranscriptionKind::cancelled);
         }},
        {"Make an edited copy", [](Rig&) {}, [](FocusedRecording& f) { f.makeEditedCopy(); },
         [](Rig& rig) { EXPECT_EQ(rig.navigation.editing(), MainWindowNavigation::EditRequest{rig.standup}); }},
        {"Find and replace", [](Rig&) {}, [](FocusedRecording& f) { f.findAndReplace(); },
         [](Rig& rig) { EXPECT_EQ(rig.navigation.replacing(), MainWindowNavigation::ReplaceRequest{rig.standup}); }},
        {"Find and replace while it is transcribed does nothing",
         [](Rig& rig) { rig.app.states.transcriptions.setTranscription(rig.standup, transcription(TranscriptionKind::running)); },
         [](FocusedRecording& f) { f.findAndReplace(); },
         [](Rig& rig) { EXPECT_EQ(rig.navigation.replacing(), std::nullopt); }},
        {"Export subtitles of the transcript", [](Rig& rig) { rig.navigation.documentLoaded(rig.transcript, true); },
         [](FocusedRecording& f) { f.exportSubtitles(); },
         [](Rig& rig) { EXPECT_EQ(rig.calls, QStringList{"exportSubtitles " + rig.transcript + " " + rig.standup}); }},
        {"Export subtitles with the answer shown takes the transcript",
         [](Rig& rig) {
             // Timestamps are reported for the transcript only, and then the answer is shown. The
             // export must still name the transcript as its source, followed by the recording it
             // belongs to.
             rig.navigation.documentLoaded(rig.transcript, true);
             rig.navigation.setShownDocument(rig.answer);
         },
         [](FocusedRecording& f) { f.exportSubtitles(); },
         [](Rig& rig) { EXPECT_EQ(rig.calls, QStringList{"exportSubtitles " + rig.transcript + " " + rig.standup}); }},
        {"Export subtitles of the shown edited copy",
         [](Rig& rig) {
             // Here the shown document is itself a source of subtitles, so the export takes the
             // edited copy, and its timestamps are the ones that have to be reported.
             rig.navigation.documentLoaded(rig.edit, true);
             rig.navigation.setShownDocument(rig.edit);
         },
         [](FocusedRecording& f) { f.exportSubtitles(); },
         [](Rig& rig) { EXPECT_EQ(rig.calls, QStringList{"exportSubtitles " + rig.edit + " " + rig.standup}); }},
        {"Export subtitles without timestamps does nothing",
         [](Rig& rig) { rig.navigation.documentLoaded(rig.transcript, false); },
         [](FocusedRecording& f) { f.exportSubtitles(); }, [](Rig& rig) { EXPECT_EQ(rig.calls, QStringList()); }},
        {"Analyze with the prompt's model, else the settings'", [](Rig&) {},
         [&](FocusedRecording& f) { f.analyze(asked); },
         [&](Rig& rig) {
             const auto state = rig.app.model->analysisState(rig.standup, asked.id);
             ASSERT_TRUE(state);
             // The prompt made by prompt() sets no model, so the choice falls to the one in the
             // settings. The next row passes a model, which wins over both.
             EXPECT_EQ(state->model, rig.app.model->settings().promptModel());
             EXPECT_TRUE(answersEnded(rig));
         }},
        {"Analyze with a model", [](Rig&) {}, [&](FocusedRecording& f) { f.analyze(asked, kModel); },
         [&](Rig& rig) {
             const auto state = rig.app.model->analysisState(rig.standup, asked.id);
             ASSERT_TRUE(state);
             EXPECT_EQ(state->model, kModel);
             EXPECT_TRUE(answersEnded(rig));
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Rig rig;
        // Preparation comes before the recomputation, so the state that the command starts from
        // already includes it. The command then runs with a state known to exist, and a check that
        // finds no effect can't be explained by a missing one.
        test.prepare(rig);
        ASSERT_TRUE(rig.recompute());
        ASSERT_TRUE(rig.bridge->state());
        test.command(*rig.bridge);
        test.check(rig);
    }
}

// Opens and then copies the shown document. Opening passes on a path, while copying reads the file
// in the background, so a file that is missing or unreadable as text can still be asked to open
// but leaves the pasteboard alone.
TEST(MainWindowFocusedRecording, OpenAndCopyActOnTheShownDocument)
{
    const QString rendered = "Standup\n\n[00:00:05] Speaker 1: Morning.\n[00:00:09] Speaker 2: Hi.\n";
    const QString renderedEdit = "Standup\n\n[00:00:07] Speaker 1: Morning, briefly.\n";
    const QString answer = "# Summary\n\n- Ship it on Friday.\n";
    const struct {
        const char* name;
        std::function<void(Rig&)> prepare;
        // A function rather than a path, since each row gets its own rig and the path is known
        // only once that rig exists.
        std::function<QString(const Rig&)> opened;
        std::optional<QString> copied;   // none: the pasteboard keeps what it had
        // Plain text is the default for transcripts and edited copies. The answer's row overrides
        // it, because an answer is also offered as RTF and HTML; the order is part of the
        // comparison.
        QStringList types = {Pasteboard::kPlainText};
    } cases[] = {
        {"the transcript", [](Rig&) {}, [](const Rig& rig) { return rig.transcript; }, rendered},
        {"the edited copy", [](Rig& rig) { rig.navigation.setShownDocument(rig.edit); },
         [](const Rig& rig) { return rig.edit; }, renderedEdit},
        {"the answer, formatted and as its Markdown", [](Rig& rig) { rig.navigation.setShownDocument(rig.answer); },
         [](const Rig& rig) { return rig.answer; }, answer,
         {Pasteboard::kRTF, Pasteboard::kHTML, Pasteboard::kPlainText}},
        {"an answer that isn't UTF-8",
         [](Rig& rig) {
             // The bytes 0xFF and 0xFE can't occur in UTF-8, so the file can't be decoded as text.
             // It is rewritten before the command, and the expected outcome is a pasteboard that
             // keeps what it had.
             Rig::write(rig.answer, "# Summary \xff\xfe\n");
             rig.navigation.setShownDocument(rig.answer);
         },
         [](const Rig& rig) { return rig.answer; }, std::nullopt},
        {"a transcript gone since the listing", [](Rig& rig) { QFile::remove(rig.transcript); },
         [](const Rig& rig) { return rig.transcript; }, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Rig rig;
        // Something with two types is put on the pasteboard first. After a transcript is copied
        // only plain text may be listed, so an HTML entry left over would show that the new text
        // was added to the old item instead of replacing it.
        PasteboardItem held;
        held.setData(Pasteboard::kHTML, "<p>held</p>");
        held.setData(Pasteboard::kPlainText, "held");
        rig.pasteboard.write(held);
        test.prepare(rig);
        ASSERT_TRUE(rig.recompute());

        rig.bridge->openDocument();
        // Holds for the deleted transcript as well: the service is called with the path from the
        // listing, without the file having to be there.
        EXPECT_EQ(rig.calls, QStringList{"openFile " + test.opened(rig)});
        rig.bridge->copyDocument();
        EXPECT_EQ(rig.pasteboard.data(Pasteboard::kPlainText), "held") << "the document is read in the background";
        ASSERT_TRUE(rig.bridge->readsDocument());
        // The loop variable hides the namespace of the same name, but a name before :: is looked
        // up among namespaces and types only, so this still reaches the helper.
        ASSERT_TRUE(test::spinUntil([&] { return !rig.bridge->readsDocument(); }));
        if (test.copied) {
            EXPECT_EQ(rig.pasteboard.types(), test.types) << "the only item";
            EXPECT_EQ(QString::fromUtf8(rig.pasteboard.data(Pasteboard::kPlainText)), *test.copied);
        } else {
            // Both the types and the text must be those held before, so a failed read may neither
            // clear the pasteboard nor write part of an item.
            EXPECT_EQ(rig.pasteboard.types(), held.types());
            EXPECT_EQ(rig.pasteboard.data(Pasteboard::kPlainText), "held");
        }
    }
}

// Tries the same command twice on one rig, first with text being edited and then without, so the
// edited text is the only reason for the first attempt to do nothing.
TEST(MainWindowFocusedRecording, WhileTextIsEditedMoveToTrashLeavesTheRecording)
{
    Rig rig;
    const QStringList files = rig.filesInFolder();
    rig.editing = true;
    ASSERT_TRUE(rig.recompute());
    ASSERT_TRUE(rig.bridge->state() && rig.bridge->state()->isEditingText);
    rig.bridge->moveToTrash();
    EXPECT_EQ(rig.filesInFolder(), files);
    EXPECT_TRUE(rig.library.item(rig.standup));

    rig.editing = false;
    ASSERT_TRUE(rig.recompute());
    rig.bridge->moveToTrash();
    // Files are moved in the background, so the folder and the library are checked only when no
    // move is under way.
    ASSERT_TRUE(test::spinUntil([&] { return !rig.actions.isMovingFiles(); }));
    // Only the other recording's file is left: the transcript, the edited copy and the answer went
    // together with the recording they belong to.
    EXPECT_EQ(rig.filesInFolder(), QStringList{QFileInfo(rig.call).fileName()});
    EXPECT_FALSE(rig.library.item(rig.standup));
}

// Uses the rig's second recording, which has no transcript. With nothing to replace, transcribing
// needs no question, and with no text to start from, making an edited copy asks for nothing.
TEST(MainWindowFocusedRecording, ARecordingWithoutTranscriptIsTranscribedAtOnceAndHasNoEditedCopyToMake)
{
    Rig rig;
    rig.navigation.open(rig.call, false, std::nullopt);
    ASSERT_TRUE(rig.recompute());
    ASSERT_TRUE(rig.bridge->state());
    ASSERT_FALSE(rig.bridge->state()->recording.hasTranscript());

    rig.bridge->makeEditedCopy();
    EXPECT_EQ(rig.navigation.editing(), std::nullopt);

    rig.bridge->transcribe(kModel);
    EXPECT_FALSE(rig.navigation.confirmsTranscribeAgain());
    // No key is stored, so the app model refuses the model at once, and says which it was.
    const std::optional<AppModel::TranscriptionState> state = rig.transcriptions.state(rig.call);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->kind, TranscriptionKind::failed);
    EXPECT_EQ(state->model, kModel);
}

// Replaces the source of key window changes with a signal that the test fires by hand. This
// separates two things: the key flag changing, and the bridge being told that it may have changed.
TEST(MainWindowFocusedRecording, TheKeyWindowIsAskedAgainWhenItsSourceSaysItChanged)
{
    Rig rig;
    ChangeSignal keyChanged;
    // Starts from the standard services and swaps only the key window source, so the bridge
    // otherwise works as usual.
    MainWindowFocusedRecording::Services services = MainWindowFocusedRecording::Services::standard();
    services.keyChanges = keyChanged.source();
    rig.bridge = std::make_unique<MainWindowFocusedRecording>(
        rig.navigation, rig.library, rig.player, rig.transcriptions, rig.analyses, rig.actions,
        rig.app.model.get(),
        [&rig] {
            // This bridge takes the place of the rig's own, so its question about the key window
            // has to keep the rig's count of recomputations going.
            ++rig.recomputations;
            return rig.key;
        },
        [] { return false; }, services);
    ASSERT_TRUE(rig.recompute());
    const std::optional<State> shown = rig.listedState(rig.standup);
    ASSERT_EQ(rig.bridge->state(), shown);

    rig.key = false;
    // A turn of the loop with the flag already changed but no signal fired. The state must stay,
    // as the bridge doesn't poll the flag.
    test::turnOnce();
    EXPECT_EQ(rig.bridge->state(), shown) << "nothing said the key window changed";
    keyChanged.fire();
    EXPECT_TRUE(test::spinUntil([&] { return rig.bridge->state() == std::nullopt; }));
    rig.key = true;
    keyChanged.fire();
    EXPECT_TRUE(test::spinUntil([&] { return rig.bridge->state() == shown; }));
}

// Builds the bridge with a null app model, and checks that the commands which need one return
// without doing anything.
TEST(MainWindowFocusedRecording, TheModelsCommandsNotGivenDoNothing)
{
    Rig rig;
    rig.bridge = std::make_unique<MainWindowFocusedRecording>(
        rig.navigation, rig.library, rig.player, rig.transcriptions, rig.analyses, rig.actions,
        nullptr, [] { return true; }, [] { return false; });
    // The recording without a transcript is chosen because transcribing it would start at once if
    // there were a model. With the other one, the question about replacing the transcript could
    // come first.
    rig.navigation.open(rig.call, false, std::nullopt);
    // The key window lambda of this bridge doesn't raise the rig's count, so the test waits for
    // the state itself.
    ASSERT_TRUE(test::spinUntil([&] { return rig.bridge->state().has_value(); }));

    rig.bridge->transcribe(kModel);
    rig.bridge->analyze(prompt());
    rig.bridge->analyze(prompt(), kModel);
    rig.bridge->cancelTranscription();
    // The rig still has its own app model, which this bridge was not given. Its empty states show
    // that no command reached it another way.
    EXPECT_TRUE(rig.app.model->transcriptions().isEmpty());
    EXPECT_TRUE(rig.app.model->analyses().isEmpty());
    EXPECT_FALSE(rig.navigation.confirmsTranscribeAgain());
}

} // namespace focused_recording_test
} // namespace pm
