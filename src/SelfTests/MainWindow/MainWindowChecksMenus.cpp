// "Menus": what the application's recording menus see of the shown recording and do to it
// through the window's menu bridge, on states the group sends itself and a Trash that refuses
// every file.

#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Analysis/AnalysisPrompt.h"
#include "Foundation/ChangeSignal.h"
#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/InlinePlayer.h"
#include "MainWindow/MainWindowFocusedRecording.h"
#include "MainWindow/MainWindowNavigation.h"
#include "MainWindow/RecordingActions.h"
#include "MainWindow/ShownRecordingMemory.h"
#include "MainWindow/TranscriptionStates.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/StatesSubject.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>

namespace pm {

namespace {

// An answer in progress, as the group sends it for various prompts. Each call returns an equal
// state, with the same model.
AppModel::AnalysisState runningAnswer()
{
    AppModel::AnalysisState state;
    state.kind = AppModel::AnalysisState::Kind::running;
    state.model = ModelChoice{Route::claudeCode, QStringLiteral("sonnet")};
    return state;
}

} // namespace

void MainWindowChecks::checkMenus(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nMenus"));
    // Standardized so that it can be compared with the paths the library lists, and used as the
    // key of the states sent below.
    const QString meetURL = FilePaths::standardized(folder + u'/' + meet() + QStringLiteral(".m4a"));
    const QString zoom = FilePaths::standardized(folder + QStringLiteral("/2026-09-25 09.30 Zoom.m4a"));

    RecordingLibrary library(folder, 0.5);
    refresh(library);
    MainWindowNavigation navigation(ShownRecordingMemory::inMemory());
    // Declared ahead of the states object that takes its source. Locals are destroyed in reverse
    // order, so the subject outlives its follower; the same goes for the analysis pair below.
    StatesSubject<TranscriptionStates::Source> transcriptionSubject;
    TranscriptionStates transcriptions(transcriptionSubject.source());
    StatesSubject<AnalysisStates::Source> analysisSubject;
    AnalysisStates analyses;
    analyses.follow(analysisSubject.source());
    InlinePlayer player;
    // No file of the shared folder may go: every attempt fails, and is counted.
    int trashCalls = 0;
    RecordingActions actions(
        navigation, library, player, transcriptions, analyses, [] { return nullptr; }, listedRecordings(library),
        [&trashCalls](const QString& path) -> QString {
            ++trashCalls;
            throw FileError(FileError::Operation::trash, path, ENOTSUP);
        },
        quietEffects());
    // The bridge asks for both flags through lambdas that hold references to them. Changing a flag
    // tells it nothing: keyChanged has to fire, or setNeedsUpdate() be called, before a new value
    // shows in the state.
    bool windowKey = true;
    bool editingText = false;
    ChangeSignal keyChanged;
    MainWindowFocusedRecording::Services services;
    services.keyChanges = keyChanged.source();
    MainWindowFocusedRecording focused(
        navigation, library, player, transcriptions, analyses, actions, MainWindowFocusedRecording::ModelCommands{},
        [&windowKey] { return windowKey; }, [&editingText] { return editingText; }, services);
    // The pause after each selection is needed because the bridge works out its state in a later
    // turn of the loop; read at once, it could still be the previous one.
    const auto show = [&navigation](const MainWindowSelection& selection) {
        navigation.setSelection(selection);
        wait(kSettle);
    };
    const auto state = [&focused] { return focused.state(); };
    wait(kSettle);

    expect(!state(), QStringLiteral("on the recorder: the menus have no recording to act on"));

    show(MainWindowSelection::recording(meetURL));
    expect(state() && state()->recording.url == meetURL && state()->recording.hasTranscript() && !state()->isPlaying
               && !state()->isTranscribing,
           QStringLiteral("a recording shown: the menus act on it"));
    expect(state() && !state()->hasSpeakers, QStringLiteral("Name Speakers waits for the transcript to be loaded"));

    // Selecting the recording isn't enough: whether it has speakers is reported by the load, which
    // the group stands in for here.
    navigation.transcriptLoaded(meetURL, true);
    wait(kSettle);
    expect(state() && state()->hasSpeakers, QStringLiteral("loaded, with speakers: Name Speakers is available"));
    expect(state() && state()->canChangeFiles && !state()->isEditingText,
           QStringLiteral("Rename… and Move to Trash are available"));

    // Set to end 60 seconds ahead, far beyond the short pauses here, so it can't run out before
    // the checks have read it.
    AppModel::TranscriptionState countdown;
    countdown.kind = AppModel::TranscriptionState::Kind::countdown;
    countdown.until = QDateTime::currentDateTimeUtc().addSecs(60);
    transcriptionSubject.send({{meetURL, countdown}});
    wait(kSettle);
    expect(state() && state()->isTranscribing,
           QStringLiteral("while its transcription counts down: Cancel Transcription instead"));
    expect(state() && !state()->canChangeFiles,
           QStringLiteral("…and its files can't be renamed or moved meanwhile"));

    // The countdown is taken out first, so that only the running answer can be what holds the
    // files. Its prompt has a random ID that belongs to none of the built-in prompts: an answer to
    // any prompt has to count.
    transcriptionSubject.send({});
    analysisSubject.send({{{meetURL, QUuid::createUuid()}, runningAnswer()}});
    wait(kSettle);
    expect(state() && !state()->canChangeFiles, QStringLiteral("nor while a model writes an answer next to them"));

    // With the answer gone too, the text field is the only reason left for refusing the move.
    analysisSubject.send({});
    editingText = true;
    // The flag has no signal of its own, so the bridge is told to look again.
    focused.setNeedsUpdate();
    wait(kSettle);
    focused.moveToTrash();
    // The file would still exist after an attempt, since this Trash refuses everything. The count
    // of 0 is what shows that no move was tried.
    expect(state() && state()->isEditingText && Files::exists(meetURL) && trashCalls == 0,
           QStringLiteral("a text field being edited: Delete is the field's, the recording stays"));

    editingText = false;
    // Both flags change together, but only one can explain an empty state: text editing alone kept
    // the state above.
    windowKey = false;
    keyChanged.fire();
    wait(kSettle);
    expect(!state(), QStringLiteral("the window not key (its naming sheet, another window in front): nothing"));

    windowKey = true;
    keyChanged.fire();
    wait(kSettle);
    expect(state() && state()->recording.url == meetURL, QStringLiteral("key again: the recording again"));

    // No model is named, so the question has to come up with none kept. The next call names one,
    // which then has to be found in the navigation.
    focused.transcribe(std::nullopt);
    expect(navigation.confirmsTranscribeAgain() && !navigation.transcriptionModel(),
           QStringLiteral("Transcribe Again… asks in the window first"));

    // The question is closed by hand; otherwise the next check would pass on the one still open.
    navigation.setConfirmsTranscribeAgain(false);
    const ModelChoice whisper{Route::openRouter, QStringLiteral("openai/whisper-1")};
    focused.transcribe(whisper);
    expect(navigation.confirmsTranscribeAgain() && navigation.transcriptionModel() == whisper,
           QStringLiteral("Transcribe With: asks too, keeping the model for this recording"));

    navigation.setConfirmsTranscribeAgain(false);
    focused.browseTranscriptionModels();
    // The model kept by the previous step has to be gone as well, or the browser would open with a
    // choice nobody made in it.
    expect(navigation.browsesTranscriptionModels() && !navigation.transcriptionModel(),
           QStringLiteral("Transcribe With → Browse All Models… opens the browser in the window"));

    // Leaving the recording is the only thing done here, so the closing has to come from the
    // change of selection. The prompt browser and the custom prompt's sheet are put through the
    // same step.
    show(MainWindowSelection::recorder());
    expect(!navigation.browsesTranscriptionModels(),
           QStringLiteral("and it closes when another recording, or the recorder, is shown"));

    show(MainWindowSelection::recording(meetURL));
    // The second built-in prompt. It is compared as a whole below, so the browser must have been
    // opened for this prompt and not just for some prompt.
    const AnalysisPrompt followUp = AnalysisPrompt::defaults().value(1);
    focused.browsePromptModels(followUp);
    expect(navigation.browsesPromptModels() == followUp,
           QStringLiteral("Ask With → Browse All Models… opens the browser in the window, for that prompt"));

    show(MainWindowSelection::recorder());
    expect(!navigation.browsesPromptModels(), QStringLiteral("and it closes too when the recorder is shown"));

    show(MainWindowSelection::recording(meetURL));
    focused.askCustomPrompt();
    expect(navigation.asksCustomPrompt(), QStringLiteral("Ask → Custom Prompt… opens its sheet in the window"));

    show(MainWindowSelection::recorder());
    expect(!navigation.asksCustomPrompt(), QStringLiteral("and it closes too when the recorder is shown"));

    show(MainWindowSelection::recording(meetURL));
    const AppModel::AnalysisKey freeQuestion{meetURL, AnalysisPrompt::customID()};
    // The checks up to the next pause ask the analysis states directly and not the bridge, so they
    // don't wait for a turn of the loop.
    analysisSubject.send({{freeQuestion, runningAnswer()}});
    // An answer is keyed by recording and prompt together. Each negative changes one half of the
    // key: another prompt on the same recording, then the same prompt on the other recording.
    expect(analyses.isRunning(AnalysisPrompt::customID(), meetURL) && !analyses.isRunning(followUp.id, meetURL)
               && !analyses.isRunning(AnalysisPrompt::customID(), zoom),
           QStringLiteral("a custom prompt being answered: for this recording, and this prompt alone"));

    // The list covers only the prompts passed in. The custom prompt isn't one of the defaults, so
    // its running answer is missing from the first list and is the single entry of the second.
    const QList<AnalysisStates::Pending> builtIn = analyses.pending(meetURL, AnalysisPrompt::defaults());
    const QList<AnalysisStates::Pending> withCustom =
        analyses.pending(meetURL, AnalysisPrompt::defaults() + QList<AnalysisPrompt>{AnalysisPrompt::custom()});
    expect(builtIn.isEmpty() && withCustom.size() == 1 && withCustom.first().prompt.name == QStringLiteral("Answer"),
           QStringLiteral("its status is listed with the prompts' once it's among them"));

    AppModel::AnalysisState failed;
    failed.kind = AppModel::AnalysisState::Kind::failed;
    failed.message = QStringLiteral("No credits left");
    // The same key with a new state: the entry stays in the list with its message, although it no
    // longer counts as running.
    analysisSubject.send({{freeQuestion, failed}});
    const QList<AnalysisStates::Pending> listed = analyses.pending(meetURL, {AnalysisPrompt::custom()});
    expect(!analyses.isRunning(AnalysisPrompt::customID(), meetURL) && listed.size() == 1
               && listed.first().state == failed,
           QStringLiteral("failed: not running any more, and listed with what went wrong"));

    analysisSubject.send({});
    wait(kSettle);
    focused.nameSpeakers();
    expect(navigation.naming() && navigation.naming()->audioURL == meetURL,
           QStringLiteral("Name Speakers… opens the naming sheet"));

    // The sheet is closed by hand before the window goes on to show a document.
    navigation.setNaming(std::nullopt);
    const QString summaryName = meet() + QStringLiteral(" - Summary.md");
    const QString summary = FilePaths::standardized(folder + u'/' + summaryName);
    // Later groups see the folder as it was.
    const auto removeSummary = qScopeGuard([&summary] { QFile::remove(summary); });
    writeText(summaryName, QStringLiteral("## Summary\nA short call."), folder);
    // The library has to list the new file as an analysis of the recording before the window shows
    // it; the state takes the analysis' name, "Summary", from there.
    refresh(library);
    navigation.setShownDocument(summary);
    wait(kSettle);
    expect(state() && state()->analysis && state()->analysis->name == QStringLiteral("Summary"),
           QStringLiteral("an analysis shown: Open and Copy are about it"));

    // Also checks that nothing is carried over: the recording before this one had a transcript,
    // speakers and an analysis shown, and the state must hold none of them now.
    show(MainWindowSelection::recording(zoom));
    expect(state() && !state()->recording.hasTranscript() && !state()->analysis && !state()->hasSpeakers,
           QStringLiteral("a recording without transcript: Transcribe, nothing to open"));
}

} // namespace pm
