/*
 * Holds what the main window shows and asks for, each value behind a setter that signals only a
 * real change. A new selection runs leaveShownRecording(), which clears the state tied to the
 * previous recording and stores the new one in the memory. Because of that clearing, open() and
 * filesMoved() select first and set the shown document afterwards. Loaded transcripts report back
 * through transcriptLoaded(), which turns a pending naming into a request for the sheet. Paths are
 * standardized on entry so that they can be compared as plain strings.
 */
#include "MainWindow/State/MainWindowNavigation.h"

#include "Foundation/FilePaths.h"
#include "Library/MovedPaths.h"
#include "Library/RecordingLibrary.h"

namespace pm {

namespace {

std::optional<QString> standardized(const std::optional<QString>& path)
{
    return path ? std::optional(FilePaths::standardized(*path)) : std::nullopt;
}

// The fact stored under the path, unless the same one is stored already; whether it changed.
bool note(QHash<QString, bool>& facts, const QString& path, bool fact)
{
    const auto found = facts.constFind(path);
    if (found != facts.cend() && *found == fact)
        return false;
    facts.insert(path, fact);
    return true;
}

} // namespace

MainWindowNavigation::MainWindowNavigation(ShownRecordingMemory memory, QObject* parent)
    : QObject(parent), m_memory(std::move(memory))
{
    // Restoring is no change of the selection: nothing is stored or cleared.
    if (const std::optional<QString> restored = m_memory.load()) {
        m_selection = MainWindowSelection::recording(*restored);
        // The remembered file may be gone by now, which can't be told until the library has
        // finished loading.
        m_checksRestoredRecording = true;
    }
}

void MainWindowNavigation::setSelection(const MainWindowSelection& selection)
{
    if (selection == m_selection)
        return;
    // Assigned before the cleanup, which reads the new recording from m_selection.
    m_selection = selection;
    // The state of the recording shown before is gone by the time the change is announced.
    leaveShownRecording();
    Q_EMIT selectionChanged();
}

void MainWindowNavigation::leaveShownRecording()
{
    const std::optional<QString> shown = m_selection.recording();
    // A pending naming survives only the selection of its own recording: pending for A, it stays
    // when A is selected and goes when B or the recorder is.
    if (m_pendingNaming && m_pendingNaming != shown)
        setPendingNaming(std::nullopt);
    setShownDocument(std::nullopt);
    setConfirmsTranscribeAgain(false);
    setTranscriptionModel(std::nullopt);
    setBrowsesTranscriptionModels(false);
    setBrowsesPromptModels(std::nullopt);
    setAsksCustomPrompt(false);
    // Any real change of selection ends the check, so a choice made while the library still loads
    // is not replaced by the recorder.
    m_checksRestoredRecording = false;
    // For the recorder this stores none, so the next launch starts there too.
    m_memory.store(shown);
}

void MainWindowNavigation::setShownDocument(const std::optional<QString>& document)
{
    assign(m_shownDocument, standardized(document), &MainWindowNavigation::shownDocumentChanged);
}

void MainWindowNavigation::setPendingNaming(const std::optional<QString>& recording)
{
    assign(m_pendingNaming, standardized(recording), &MainWindowNavigation::pendingNamingChanged);
}

void MainWindowNavigation::setNaming(const std::optional<NamingRequest>& request)
{
    // Requests compare by path, so repeating the one held emits nothing. It has to be set to none
    // before the same request is announced again.
    assign(m_naming, request, &MainWindowNavigation::namingChanged);
}

void MainWindowNavigation::setEditing(const std::optional<EditRequest>& request)
{
    assign(m_editing, request, &MainWindowNavigation::editingChanged);
}

void MainWindowNavigation::setReplacing(const std::optional<ReplaceRequest>& request)
{
    assign(m_replacing, request, &MainWindowNavigation::replacingChanged);
}

void MainWindowNavigation::setRenaming(const std::optional<RenameRequest>& request)
{
    assign(m_renaming, request, &MainWindowNavigation::renamingChanged);
}

void MainWindowNavigation::setFileProblem(const std::optional<FileProblem>& problem)
{
    // The id takes part in the comparison, so the same texts under a new id are announced again.
    assign(m_fileProblem, problem, &MainWindowNavigation::fileProblemChanged);
}

void MainWindowNavigation::setConfirmsTranscribeAgain(bool confirms)
{
    assign(m_confirmsTranscribeAgain, confirms, &MainWindowNavigation::confirmsTranscribeAgainChanged);
}

void MainWindowNavigation::requestSearchField()
{
    // A counter rather than a flag: each request gives a new value, and nobody has to reset it.
    ++m_searchFieldRequests;
    Q_EMIT searchFieldRequestsChanged();
}

void MainWindowNavigation::setTranscriptionModel(const std::optional<ModelChoice>& model)
{
    assign(m_transcriptionModel, model, &MainWindowNavigation::transcriptionModelChanged);
}

void MainWindowNavigation::setBrowsesTranscriptionModels(bool browses)
{
    assign(m_browsesTranscriptionModels, browses, &MainWindowNavigation::browsesTranscriptionModelsChanged);
}

void MainWindowNavigation::setBrowsesPromptModels(const std::optional<AnalysisPrompt>& prompt)
{
    assign(m_browsesPromptModels, prompt, &MainWindowNavigation::browsesPromptModelsChanged);
}

void MainWindowNavigation::setAsksCustomPrompt(bool asks)
{
    assign(m_asksCustomPrompt, asks, &MainWindowNavigation::asksCustomPromptChanged);
}

void MainWindowNavigation::setShowsAccount(bool shows)
{
    assign(m_showsAccount, shows, &MainWindowNavigation::showsAccountChanged);
}

void MainWindowNavigation::open(const QString& recording, bool nameSpeakers, const std::optional<QString>& analysis)
{
    const QString path = FilePaths::standardized(recording);
    // Selecting comes first, since a change of selection clears the shown document. If the
    // recording is selected already, this does nothing, and the two calls below still replace the
    // naming and the document; without an analysis the transcript is shown.
    setSelection(MainWindowSelection::recording(path));
    setPendingNaming(nameSpeakers ? std::optional(path) : std::nullopt);
    setShownDocument(analysis);
}

void MainWindowNavigation::filesMoved(const QList<RecordingFiles::Move>& moves)
{
    // The members hold standardized paths; the moves may come in any spelling.
    const MovedPaths places(moves);
    // Moved before the selection, whose cleanup drops a pending naming that doesn't match the new
    // path. With a.m4a renamed to b.m4a, pending becomes b first, then the selection becomes b,
    // and the two match.
    if (m_pendingNaming)
        setPendingNaming(places.ofKey(*m_pendingNaming));
    if (const std::optional<QString> shown = recording(); shown && places.moved(*shown)) {
        // Worked out first: the new selection clears the shown document.
        const std::optional<QString> document =
            m_shownDocument ? std::optional(places.ofKey(*m_shownDocument)) : std::nullopt;
        // Counts as a real change of selection: the new path is remembered, and model choices and
        // open questions are cleared.
        setSelection(MainWindowSelection::recording(places.ofKey(*shown)));
        setShownDocument(document);
    }
    // The facts are rekeyed for every move, whether or not the shown recording is among them.
    assign(m_transcriptHasSpeakers, places.rekeyed(m_transcriptHasSpeakers),
           &MainWindowNavigation::transcriptHasSpeakersChanged);
    assign(m_documentHasTimestamps, places.rekeyed(m_documentHasTimestamps),
           &MainWindowNavigation::documentHasTimestampsChanged);
}

void MainWindowNavigation::transcriptLoaded(const QString& recording, bool hasSpeakers)
{
    const QString path = FilePaths::standardized(recording);
    if (note(m_transcriptHasSpeakers, path, hasSpeakers))
        Q_EMIT transcriptHasSpeakersChanged();
    // A transcript of another recording leaves the request waiting.
    if (m_pendingNaming != path)
        return;
    // Dropped whether or not there are speakers, so loading the transcript again doesn't reopen
    // the sheet.
    setPendingNaming(std::nullopt);
    if (hasSpeakers)
        setNaming(NamingRequest{path});
}

void MainWindowNavigation::documentLoaded(const QString& document, bool hasTimestamps)
{
    if (note(m_documentHasTimestamps, FilePaths::standardized(document), hasTimestamps))
        Q_EMIT documentHasTimestampsChanged();
}

void MainWindowNavigation::libraryStatusChanged(const RecordingLibrary& library)
{
    // While the library loads the check stays armed, because a recording missing from an
    // unfinished listing proves nothing.
    if (library.status().kind == RecordingLibrary::Status::Case::loading || !m_checksRestoredRecording)
        return;
    // Disarmed even when the recording is found, so one deleted later is not handled here.
    m_checksRestoredRecording = false;
    if (const std::optional<QString> shown = recording(); shown && !library.item(*shown))
        setSelection(MainWindowSelection::recorder());
}

} // namespace pm
