// "Menus": what the application's recording menus see of the shown recording and do to it
// through the window's menu bridge, on states the group sends itself and a Trash that refuses
// every file.

#include "SelfTests/MainWindow/MainWindowMenuChecks.h"

#include "Analysis/AnalysisPrompt.h"
#include "Foundation/ChangeSignal.h"
#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/Frame/MainWindowFocusedRecording.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/ShownRecordingMemory.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/StatesSubject.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>

namespace pm {

namespace {

// Only the kind and the model are set; the other fields keep their defaults, so two of these
// compare by the same values.
AppModel::AnalysisState runningAnswer()
{
    AppModel::AnalysisState state;
    state.kind = AppModel::AnalysisState::Kind::running;
    state.model = ModelChoice{Route::claudeCode, QStringLiteral("sonnet")};
    return state;
}

// Fills in the key changes alone and leaves the other services at their defaults. The rig's member
// initializer calls this, so the signal has to be constructed before it.
MainWindowFocusedRecording::Services keyServices(const ChangeSignal& keyChanged)
{
    MainWindowFocusedRecording::Services services;
    services.keyChanges = keyChanged.source();
    return services;
}

// The window's objects behind the recording menus, over a listed library: the states the group
// sends itself, a Trash that refuses every file, and whether the window is key and a text field
// is being edited.
struct MenusRig {
    // Keeps a reference to the library, which must outlive the rig.
    explicit MenusRig(RecordingLibrary& listed) : library(listed) {}

    // Shows the selection and lets the menu bridge recompute.
    void show(const MainWindowSelection& selection)
    {
        // The bridge's state follows the selection with a delay, so a check made without this wait
        // could still read the state of the previous selection.
        navigation.setSelection(selection);
        MainWindowChecks::wait(MainWindowChecks::kSettle);
    }
    // Empty when the menus have no recording to act on, so callers test it before looking inside.
    std::optional<MainWindowFocusedRecording::State> state() const { return focused.state(); }

    // Members are constructed in the order they are declared, and the later ones take the earlier
    // ones as arguments: the subjects come before the states fed by them, those before the
    // actions, and all of them before the bridge. Moving one below its user would hand over an
    // object not yet constructed.
    RecordingLibrary& library;
    MainWindowNavigation navigation{ShownRecordingMemory::inMemory()};
    StatesSubject<TranscriptionStates::Source> transcriptionSubject;
    TranscriptionStates transcriptions{transcriptionSubject.source()};
    StatesSubject<AnalysisStates::Source> analysisSubject;
    AnalysisStates analyses{analysisSubject.source()};
    InlinePlayer player;
    // No file of the shared folder may go: every attempt fails, and is counted.
    int trashCalls = 0;
    // The Trash function counts before it throws, so an attempt is seen even though it fails. Its
    // return type is spelled out because a body without a return statement would be deduced as
    // void. It captures this, so the rig must stay where it was built and not be copied or moved.
    RecordingActions actions{
        navigation, library, player, transcriptions, analyses, [] { return nullptr; },
        MainWindowChecks::listedRecordings(library),
        [this](const QString& path) -> QString {
            ++trashCalls;
            throw FileError(FileError::Operation::trash, path, ENOTSUP);
        },
        MainWindowChecks::quietEffects()};
    // Read through the bridge's callbacks at the time they are called. Setting either flag
    // notifies nobody: a change of the key window is followed by firing keyChanged, a change of
    // editing by setNeedsUpdate.
    bool windowKey = true;
    bool editingText = false;
    ChangeSignal keyChanged;
    MainWindowFocusedRecording focused{
        navigation, library, player, transcriptions, analyses, actions, nullptr,
        [this] { return windowKey; }, [this] { return editingText; }, keyServices(keyChanged)};
};

// What the menus act on as the recording is shown, loaded, transcribed, answered, edited in, and
// the window loses and regains the keyboard.
void checkMenusTarget(MainWindowChecks& checks, MenusRig& rig, const QString& meetURL)
{
    // Asks the rig anew on each call, so the checks below see the current state and not the one
    // from the start.
    const auto state = [&rig] { return rig.state(); };
    // Relies on a fresh rig, whose navigation hasn't been given a selection yet.
    checks.check(!state(), QStringLiteral("on the recorder: the menus have no recording to act on"));

    rig.show(MainWindowSelection::recording(meetURL));
    checks.check(state() && state()->recording.url == meetURL && state()->recording.hasTranscript() && !state()->isPlaying
                      && !state()->isTranscribing,
                  QStringLiteral("a recording shown: the menus act on it"));
    // The recording already has a transcript file, but a file alone doesn't say whether there are
    // speakers; that arrives with transcriptLoaded.
    checks.check(state() && !state()->hasSpeakers, QStringLiteral("Name Speakers waits for the transcript to be loaded"));

    // No view loads the transcript here, so the group reports it itself; true says that it has
    // speakers.
    rig.navigation.transcriptLoaded(meetURL, true);
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.check(state() && state()->hasSpeakers, QStringLiteral("loaded, with speakers: Name Speakers is available"));
    checks.check(state() && state()->canChangeFiles && !state()->isEditingText,
                  QStringLiteral("Rename… and Move to Trash are available"));

    // The end lies 60 s ahead, so that the countdown is still going when the state is read.
    // Counting down already counts as transcribing, before any work has begun.
    AppModel::TranscriptionState countdown;
    countdown.kind = AppModel::TranscriptionState::Kind::countdown;
    countdown.until = QDateTime::currentDateTimeUtc().addSecs(60);
    rig.transcriptionSubject.send({{meetURL, countdown}});
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.check(state() && state()->isTranscribing,
                  QStringLiteral("while its transcription counts down: Cancel Transcription instead"));
    checks.check(state() && !state()->canChangeFiles,
                  QStringLiteral("…and its files can't be renamed or moved meanwhile"));

    // The transcription is cleared first, so that only the answer can be what blocks the files.
    // Its prompt has a random ID that matches no built-in one, which shows that the block doesn't
    // depend on which prompt is running.
    rig.transcriptionSubject.send({});
    rig.analysisSubject.send({{{meetURL, QUuid::createUuid()}, runningAnswer()}});
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.check(state() && !state()->canChangeFiles, QStringLiteral("nor while a model writes an answer next to them"));

    // With the answer cleared too, the edited text field is the only reason left to refuse the
    // move. The bridge is told to update because the flag sends no signal.
    rig.analysisSubject.send({});
    rig.editingText = true;
    rig.focused.setNeedsUpdate();
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    rig.focused.moveToTrash();
    // The file still being there proves little by itself, as this Trash refuses every file. The
    // zero count shows that the command stopped before trying.
    checks.check(state() && state()->isEditingText && Files::exists(meetURL) && rig.trashCalls == 0,
                  QStringLiteral("a text field being edited: Delete is the field's, the recording stays"));

    // The selection isn't touched: the recording is still shown, yet the state goes empty because
    // the window lost the keyboard.
    rig.editingText = false;
    rig.windowKey = false;
    rig.keyChanged.fire();
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.check(!state(), QStringLiteral("the window not key (its naming sheet, another window in front): nothing"));

    // Nothing is selected again either, so the recording has to come back through the key signal
    // alone.
    rig.windowKey = true;
    rig.keyChanged.fire();
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.check(state() && state()->recording.url == meetURL, QStringLiteral("key again: the recording again"));
}

// The menu items that ask in the window first, and the browsers and sheets they open there.
void checkMenusAskInTheWindow(MainWindowChecks& checks, MenusRig& rig, const QString& meetURL)
{
    MainWindowNavigation& navigation = rig.navigation;
    // Builds on the end of the previous group: the recording shown, the window key and no text
    // being edited. Passing no model means none was picked, so none may be kept with the question.
    rig.focused.transcribe(std::nullopt);
    checks.check(navigation.confirmsTranscribeAgain() && !navigation.transcriptionModel(),
                  QStringLiteral("Transcribe Again… asks in the window first"));

    // The question is withdrawn by hand; left standing, it would make the next check pass whatever
    // the next call did.
    navigation.setConfirmsTranscribeAgain(false);
    const ModelChoice whisper{Route::openRouter, QStringLiteral("openai/whisper-1")};
    rig.focused.transcribe(whisper);
    checks.check(navigation.confirmsTranscribeAgain() && navigation.transcriptionModel() == whisper,
                  QStringLiteral("Transcribe With: asks too, keeping the model for this recording"));

    navigation.setConfirmsTranscribeAgain(false);
    rig.focused.browseTranscriptionModels();
    // The model picked for the previous question must be gone as well, or it would still be
    // attached to a request that hasn't chosen one yet.
    checks.check(navigation.browsesTranscriptionModels() && !navigation.transcriptionModel(),
                  QStringLiteral("Transcribe With → Browse All Models… opens the browser in the window"));

    rig.show(MainWindowSelection::recorder());
    checks.check(!navigation.browsesTranscriptionModels(),
                  QStringLiteral("and it closes when another recording, or the recorder, is shown"));

    // The recorder gives the menus nothing to act on, so the recording is shown again before the
    // next item is tried.
    rig.show(MainWindowSelection::recording(meetURL));
    // The second default prompt. QList's value returns a default-constructed prompt if the list is
    // shorter, where indexing would be out of range.
    const AnalysisPrompt followUp = AnalysisPrompt::defaults().value(1);
    rig.focused.browsePromptModels(followUp);
    checks.check(navigation.browsesPromptModels() == followUp,
                  QStringLiteral("Ask With → Browse All Models… opens the browser in the window, for that prompt"));

    rig.show(MainWindowSelection::recorder());
    checks.check(!navigation.browsesPromptModels(), QStringLiteral("and it closes too when the recorder is shown"));

    rig.show(MainWindowSelection::recording(meetURL));
    rig.focused.askCustomPrompt();
    checks.check(navigation.asksCustomPrompt(), QStringLiteral("Ask → Custom Prompt… opens its sheet in the window"));

    rig.show(MainWindowSelection::recorder());
    checks.check(!navigation.asksCustomPrompt(), QStringLiteral("and it closes too when the recorder is shown"));
}

// A custom prompt's answer: running for this recording and prompt alone, listed, then failed.
void checkMenusCustomAnswer(MainWindowChecks& checks, MenusRig& rig, const QString& meetURL, const QString& zoom)
{
    // A reference to the rig's live object, so each call below reflects what was sent last.
    const AnalysisStates& analyses = rig.analyses;
    rig.show(MainWindowSelection::recording(meetURL));
    const AnalysisPrompt followUp = AnalysisPrompt::defaults().value(1);
    const AppModel::AnalysisKey freeQuestion{meetURL, AnalysisPrompt::customID()};
    // Nothing waits after this send, unlike where the menu state is checked: the analysis states
    // are read directly and must already have the new answer when send returns.
    rig.analysisSubject.send({{freeQuestion, runningAnswer()}});
    // The answer is keyed by recording and prompt together, so changing either one must give
    // false: another prompt on this recording, then the same prompt on the Zoom recording.
    checks.check(analyses.isRunning(AnalysisPrompt::customID(), meetURL) && !analyses.isRunning(followUp.id, meetURL)
                      && !analyses.isRunning(AnalysisPrompt::customID(), zoom),
                  QStringLiteral("a custom prompt being answered: for this recording, and this prompt alone"));

    // Only the prompts passed in are looked up, so the same running answer gives no entries with
    // the defaults and one once the custom prompt is appended.
    const QList<AnalysisStates::Pending> builtIn = analyses.pending(meetURL, AnalysisPrompt::defaults());
    const QList<AnalysisStates::Pending> withCustom =
        analyses.pending(meetURL, AnalysisPrompt::defaults() + QList<AnalysisPrompt>{AnalysisPrompt::custom()});
    checks.check(builtIn.isEmpty() && withCustom.size() == 1 && withCustom.first().prompt.name == QStringLiteral("Answer"),
                  QStringLiteral("its status is listed with the prompts' once it's among them"));

    AppModel::AnalysisState failed;
    failed.kind = AppModel::AnalysisState::Kind::failed;
    failed.message = QStringLiteral("No credits left");
    // Sent under the same key, the failure takes the running answer's place. It still counts as
    // pending, which keeps its message available to show.
    rig.analysisSubject.send({{freeQuestion, failed}});
    const QList<AnalysisStates::Pending> listed = analyses.pending(meetURL, {AnalysisPrompt::custom()});
    checks.check(!analyses.isRunning(AnalysisPrompt::customID(), meetURL) && listed.size() == 1
                      && listed.first().state == failed,
                  QStringLiteral("failed: not running any more, and listed with what went wrong"));
}

// Name Speakers, an analysis shown, and a recording without a transcript.
void checkMenusDocuments(MainWindowChecks& checks, MenusRig& rig, const QString& folder, const QString& meetURL,
                         const QString& zoom)
{
    const auto state = [&rig] { return rig.state(); };
    MainWindowNavigation& navigation = rig.navigation;
    // Clears the failed answer the previous group left behind.
    rig.analysisSubject.send({});
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    rig.focused.nameSpeakers();
    checks.check(navigation.naming() && navigation.naming()->audioURL == meetURL,
                  QStringLiteral("Name Speakers… opens the naming sheet"));

    // Closes the naming sheet by hand, so that it isn't still open while the analysis is checked.
    navigation.setNaming(std::nullopt);
    const QString summaryName = MainWindowChecks::meet() + QStringLiteral(" - Summary.md");
    const QString summary = FilePaths::standardized(folder + u'/' + summaryName);
    // Later groups see the folder as it was.
    const auto removeSummary = qScopeGuard([&summary] { QFile::remove(summary); });
    MainWindowChecks::writeText(summaryName, QStringLiteral("## Summary\nA short call."), folder);
    // The summary was written after the library's last listing, so the library has to list the
    // folder again before the document is shown.
    checks.refresh(rig.library);
    navigation.setShownDocument(summary);
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    // The name is what follows the recording's name and " - ", without the extension: "… -
    // Summary.md" gives "Summary".
    checks.check(state() && state()->analysis && state()->analysis->name == QStringLiteral("Summary"),
                  QStringLiteral("an analysis shown: Open and Copy are about it"));

    // The synthetic Zoom recording has no transcript beside it. Going there straight from the
    // shown summary also checks that neither the analysis nor the speakers carry over from the
    // other recording.
    rig.show(MainWindowSelection::recording(zoom));
    checks.check(state() && !state()->recording.hasTranscript() && !state()->analysis && !state()->hasSpeakers,
                  QStringLiteral("a recording without transcript: Transcribe, nothing to open"));
}

} // namespace

// Lists the library before building the rig on it, and declares it first so that it is destroyed
// last. The four steps share that rig and depend on their order: the second needs the recording
// the first leaves shown, and the fourth clears the answer left by the third.
void MainWindowMenuChecks::checkMenus(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nMenus"));
    // Standardized like the library's own URLs, since these paths are compared with them as text
    // and also serve as keys of the states sent.
    const QString meetURL = FilePaths::standardized(folder + u'/' + meet() + QStringLiteral(".m4a"));
    const QString zoom = FilePaths::standardized(folder + QStringLiteral("/2026-09-25 09.30 Zoom.m4a"));

    RecordingLibrary library(folder, 0.5);
    refresh(library);
    MenusRig rig(library);
    wait(kSettle);

    checkMenusTarget(*this, rig, meetURL);
    checkMenusAskInTheWindow(*this, rig, meetURL);
    checkMenusCustomAnswer(*this, rig, meetURL, zoom);
    checkMenusDocuments(*this, rig, folder, meetURL, zoom);
}

} // namespace pm
