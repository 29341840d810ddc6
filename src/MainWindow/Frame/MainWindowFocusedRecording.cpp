/*
 * Keeps a snapshot of the recording that the key main window shows, and carries out menu commands
 * on it. Signals of the navigation, library, player and job states start a zero-length timer,
 * whose timeout computes a new snapshot and announces it if it differs. The commands first settle
 * a queued recomputation, then act only if there is a snapshot. Some call the actions, player, job
 * commands or services directly; others only leave a request in the navigation, which the window
 * turns into a sheet or question. Copying a document reads it in the background and writes the
 * pasteboard in the completion handler.
 */
#include "MainWindow/Frame/MainWindowFocusedRecording.h"

#include "App/AppModel.h"
#include "App/FileManager.h"
#include "Foundation/BackgroundRelease.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Answers/MarkdownCopy.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/TextFiles.h"
#include "Transcription/Transcript.h"
#include "UI/Pasteboard.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWindow>

namespace pm {

namespace {

// Finds the shown document in one of a recording's file lists by comparing paths exactly.
// compute() searches the answers and the edited copies with the same document, and a list that
// lacks it gives none; that tells the two kinds apart.
template <typename Files>
std::optional<typename Files::value_type> shownAmong(const Files& files, const std::optional<QString>& document)
{
    if (!document)
        return std::nullopt;
    for (const auto& file : files) {
        if (file.url == *document)
            return file;
    }
    return std::nullopt;
}

bool countsAsTranscribing(const std::optional<AppModel::TranscriptionState>& state)
{
    using Kind = AppModel::TranscriptionState::Kind;
    return state && (state->kind == Kind::countdown || state->kind == Kind::running);
}

} // namespace

MainWindowFocusedRecording::Services MainWindowFocusedRecording::Services::standard()
{
    Services services;
    services.pasteboard = &Pasteboard::general();
    services.showItems = FileManager::showItems;
    services.openFile = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    services.copyAnswer = [](const QString& markdown, Pasteboard& pasteboard) {
        MarkdownCopy::write(markdown, MarkdownCopy::Form::standard, pasteboard);
    };
    // A sheet or another window in front takes the key from the main window, and gives it back.
    services.keyChanges = [](QObject* receiver, std::function<void()> changed) {
        // The receiver is the connection's context, so the callback stops when it is destroyed.
        // The signal's window argument is dropped; whether the main window is key is asked anew in
        // compute().
        return QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, receiver, std::move(changed));
    };
    return services;
}

MainWindowFocusedRecording::MainWindowFocusedRecording(MainWindowNavigation& navigation, RecordingLibrary& library,
                                                       InlinePlayer& player, TranscriptionStates& transcriptions,
                                                       AnalysisStates& analyses, RecordingActions& actions,
                                                       RecordingCommands* commands, Question isWindowKey,
                                                       Question isEditingText, Services services, QObject* parent)
    : FocusedRecording(parent), m_navigation(navigation), m_library(library), m_player(player),
      m_transcriptions(transcriptions), m_actions(actions), m_commands(commands),
      m_isWindowKey(std::move(isWindowKey)), m_isEditingText(std::move(isEditingText)),
      m_services(std::move(services))
{
    // A zero-length single shot runs after the change that asked for it has been stored.
    m_update.setSingleShot(true);
    m_update.setInterval(0);
    connect(&m_update, &QTimer::timeout, this, &MainWindowFocusedRecording::update);
    subscribe(analyses);
}

void MainWindowFocusedRecording::subscribe(AnalysisStates& analyses)
{
    // Each list below deduces a single member pointer type, so a signal with different parameters
    // can't join a list and needs its own connect.
    const auto ask = &MainWindowFocusedRecording::setNeedsUpdate;
    // Every published member of the navigation, as any of them may change what is shown.
    for (const auto changed :
         {&MainWindowNavigation::selectionChanged, &MainWindowNavigation::shownDocumentChanged,
          &MainWindowNavigation::pendingNamingChanged, &MainWindowNavigation::namingChanged,
          &MainWindowNavigation::editingChanged, &MainWindowNavigation::replacingChanged,
          &MainWindowNavigation::renamingChanged, &MainWindowNavigation::fileProblemChanged,
          &MainWindowNavigation::confirmsTranscribeAgainChanged, &MainWindowNavigation::searchFieldRequestsChanged,
          &MainWindowNavigation::transcriptionModelChanged, &MainWindowNavigation::browsesTranscriptionModelsChanged,
          &MainWindowNavigation::browsesPromptModelsChanged, &MainWindowNavigation::asksCustomPromptChanged,
          &MainWindowNavigation::showsAccountChanged, &MainWindowNavigation::transcriptHasSpeakersChanged,
          &MainWindowNavigation::documentHasTimestampsChanged})
        connect(&m_navigation, changed, this, ask);
    for (const auto changed : {&RecordingLibrary::folderChanged, &RecordingLibrary::itemsChanged,
                               &RecordingLibrary::statusChanged, &RecordingLibrary::isWatchingChanged})
        connect(&m_library, changed, this, ask);
    connect(&m_library, &RecordingLibrary::durationsChanged, this, ask);
    for (const auto changed : {&InlinePlayer::urlChanged, &InlinePlayer::isPlayingChanged,
                               &InlinePlayer::currentTimeChanged, &InlinePlayer::durationChanged,
                               &InlinePlayer::errorMessageChanged})
        connect(&m_player, changed, this, ask);
    connect(&m_transcriptions, &TranscriptionStates::statesChanged, this, ask);
    connect(&analyses, &AnalysisStates::statesChanged, this, ask);
    if (m_services.keyChanges)
        m_services.keyChanges(this, [this] { setNeedsUpdate(); });
}

void MainWindowFocusedRecording::setNeedsUpdate()
{
    if (!m_update.isActive())
        m_update.start();
}

void MainWindowFocusedRecording::settle()
{
    if (!m_update.isActive())
        return;
    // Stopped before update(), so the queued timeout doesn't compute again. A slot of stateChanged
    // that asks for another update then starts the timer afresh; stopping it afterwards would lose
    // that request.
    m_update.stop();
    update();
}

void MainWindowFocusedRecording::update()
{
    std::optional<State> state = compute();
    // Signals such as the player's current time can leave the state equal; comparing here keeps
    // them from reaching the menus.
    if (state == m_state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

std::optional<FocusedRecording::State> MainWindowFocusedRecording::compute() const
{
    // Called without a check, so both questions given to the constructor must hold a function; an
    // empty std::function would throw. With the window not key there is no state, and the commands
    // do nothing.
    if (!m_isWindowKey())
        return std::nullopt;
    const std::optional<QString> recording = m_navigation.recording();
    if (!recording)
        return std::nullopt;
    const std::optional<RecordingLibrary::Item> item = m_library.item(*recording);
    if (!item)
        return std::nullopt;

    State state;
    state.recording = *item;
    state.isPlaying = m_player.isPlaying(*item);
    state.isTranscribing = countsAsTranscribing(m_transcriptions.state(*recording));
    // The speakers are looked up by the recording's path, the timestamps below by the document's
    // path; an entry that isn't there counts as false.
    state.hasSpeakers = m_navigation.transcriptHasSpeakers().value(*recording, false);
    state.analysis = shownAmong(item->analyses, m_navigation.shownDocument());
    state.edit = shownAmong(item->edits, m_navigation.shownDocument());
    // Subtitles come from the edited copy or the transcript, never from an answer.
    const QString subtitles = state.edit ? state.edit->url : item->transcriptURL();
    // With an answer shown, the transcript's entry decides, since the answer's path matches no
    // edited copy.
    state.canExportSubtitles = m_navigation.documentHasTimestamps().value(subtitles, false);
    state.canChangeFiles = m_actions.canChange(*recording);
    state.isEditingText = m_isEditingText();
    return state;
}

QString MainWindowFocusedRecording::shownDocument(const State& state)
{
    if (state.analysis)
        return state.analysis->url;
    if (state.edit)
        return state.edit->url;
    return state.recording.transcriptURL();
}

void MainWindowFocusedRecording::showInFileManager()
{
    settle();
    if (m_state && m_services.showItems)
        m_services.showItems(m_state->recording.allFiles());
}

void MainWindowFocusedRecording::rename()
{
    settle();
    if (m_state)
        m_actions.askToRename(m_state->recording);
}

void MainWindowFocusedRecording::moveToTrash()
{
    settle();
    // While the keyboard focus is in editable text the command does nothing, so a shortcut pressed
    // there can't remove the recording.
    if (m_state && !m_state->isEditingText)
        m_actions.moveToTrash(m_state->recording);
}

void MainWindowFocusedRecording::togglePlayback()
{
    settle();
    if (m_state)
        m_player.togglePlayback(m_player.source(m_state->recording));
}

void MainWindowFocusedRecording::transcribe(const std::optional<ModelChoice>& model)
{
    settle();
    if (!m_state)
        return;
    // Without a transcript the job is asked for at once, with the given model or none. With one,
    // nothing starts here: the choice and the question are left in the navigation.
    if (!m_state->recording.hasTranscript()) {
        if (m_commands)
            m_commands->transcribe(m_state->recording.url, model);
        return;
    }
    // The window asks before the transcript is replaced.
    m_navigation.setTranscriptionModel(model);
    // Raised after the model is set, so whatever reacts to the question finds this choice and not
    // one left by an earlier request.
    m_navigation.setConfirmsTranscribeAgain(true);
}

void MainWindowFocusedRecording::browseTranscriptionModels()
{
    settle();
    if (!m_state)
        return;
    m_navigation.setTranscriptionModel(std::nullopt);
    m_navigation.setBrowsesTranscriptionModels(true);
}

void MainWindowFocusedRecording::browsePromptModels(const AnalysisPrompt& prompt)
{
    settle();
    if (m_state)
        m_navigation.setBrowsesPromptModels(prompt);
}

void MainWindowFocusedRecording::askCustomPrompt()
{
    settle();
    if (m_state)
        m_navigation.setAsksCustomPrompt(true);
}

void MainWindowFocusedRecording::nameSpeakers()
{
    settle();
    // MainWindowView follows the request: it pauses the player and opens the sheet, and clears the
    // request when the sheet finishes.
    if (m_state)
        m_navigation.setNaming(MainWindowNavigation::NamingRequest{m_state->recording.url});
}

void MainWindowFocusedRecording::cancelTranscription()
{
    settle();
    if (m_state && m_commands)
        m_commands->cancelTranscription(m_state->recording.url);
}

void MainWindowFocusedRecording::makeEditedCopy()
{
    settle();
    if (m_state && m_state->recording.hasTranscript())
        m_navigation.setEditing(MainWindowNavigation::EditRequest{m_state->recording.url});
}

void MainWindowFocusedRecording::findAndReplace()
{
    settle();
    if (m_state && m_state->canChangeFiles)
        m_navigation.setReplacing(MainWindowNavigation::ReplaceRequest{m_state->recording.url});
}

void MainWindowFocusedRecording::exportSubtitles()
{
    settle();
    if (!m_state || !m_state->canExportSubtitles || !m_services.exportSubtitles)
        return;
    // Must choose the same document as compute() did for canExportSubtitles, or the permission
    // would speak for another file. Unlike shownDocument(), it passes over an answer.
    const QString document = m_state->edit ? m_state->edit->url : m_state->recording.transcriptURL();
    m_services.exportSubtitles(document, m_state->recording, m_navigation);
}

void MainWindowFocusedRecording::analyze(const AnalysisPrompt& prompt)
{
    settle();
    if (m_state && m_commands)
        m_commands->analyze(m_state->recording.url, prompt, std::nullopt);
}

void MainWindowFocusedRecording::analyze(const AnalysisPrompt& prompt, const ModelChoice& model)
{
    settle();
    if (m_state && m_commands)
        m_commands->analyze(m_state->recording.url, prompt, model);
}

void MainWindowFocusedRecording::openDocument()
{
    settle();
    if (m_state && m_services.openFile)
        m_services.openFile(shownDocument(*m_state));
}

void MainWindowFocusedRecording::copyDocument()
{
    settle();
    if (!m_state || !m_services.pasteboard)
        return;
    // Taken now and captured by value, because the state may have changed or gone by the time the
    // file is read.
    const bool answer = m_state->analysis.has_value();
    // A count and not a flag, as copies can overlap: two started in a row give 2, and
    // readsDocument() turns false only when both have finished.
    ++m_reading;
    // A file that can't be read copies nothing, and says nothing.
    m_reads.start<std::optional<QString>>(
        [document = shownDocument(*m_state), answer](const std::stop_token&) -> std::optional<QString> {
            // Runs in the background, so it uses just the captured path and flag and touches no
            // member.
            std::optional<QString> text = TextFiles::readUTF8(document);
            if (!text || answer)
                return text;
            // A transcript or an edited copy is copied as its parsed text rendered again, not as
            // the file's raw text; an answer is kept as its Markdown.
            return Transcript::parse(*text).render();
        },
        [this, answer](std::optional<QString> text) {
            // Comes before the early return, so that a failed read also ends the count.
            --m_reading;
            if (!text || !m_services.pasteboard)
                return;
            if (!answer)
                m_services.pasteboard->writeString(*text);
            else if (m_services.copyAnswer)
                m_services.copyAnswer(*text, *m_services.pasteboard);
            BackgroundRelease::release(std::move(*text));
        });
}

} // namespace pm
