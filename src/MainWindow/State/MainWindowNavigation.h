#pragma once
// The one navigation state of the main window: what it shows (the recorder or one recording,
// and which of the recording's documents), which sheet or alert it is asked to present, and
// what the detail pane found in the documents it loaded. Remembers the shown recording across
// launches and checks it once against the folder's first listing. Owns its memory of the
// shown recording; every member has its own change signal. Main thread only.

#include "Analysis/AnalysisPrompt.h"
#include "Library/RecordingFiles.h"
#include "MainWindow/State/MainWindowSelection.h"
#include "MainWindow/State/ShownRecordingMemory.h"
#include "Models/ModelChoice.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

class RecordingLibrary;

class MainWindowNavigation : public QObject {
    Q_OBJECT

public:
    // A sheet's request names the recording's main audio file; a sheet shown for a request
    // stays the same sheet while the request names the same recording.
    struct NamingRequest {
        QString audioURL;
        bool operator==(const NamingRequest&) const = default;
    };
    struct EditRequest {
        QString audioURL;
        bool operator==(const EditRequest&) const = default;
    };
    struct ReplaceRequest {
        QString audioURL;
        bool operator==(const ReplaceRequest&) const = default;
    };
    struct RenameRequest {
        QString audioURL;
        bool operator==(const RenameRequest&) const = default;
    };

    // The window's one error alert: complete texts for the user, shown verbatim.
    struct FileProblem {
        QUuid id;
        QString title;
        QString message;
        bool operator==(const FileProblem&) const = default;
    };

    // Shows the remembered recording, else the recorder.
    explicit MainWindowNavigation(ShownRecordingMemory memory, QObject* parent = nullptr);

    const MainWindowSelection& selection() const { return m_selection; }
    // A real change clears what belongs to the recording shown before (the shown document, a
    // naming request for another recording, the model choices and browsers, the Custom Prompt
    // sheet, the Transcribe Again question) and remembers the new selection. The sheet
    // requests and the alert stay.
    void setSelection(const MainWindowSelection& selection);
    // The selected recording's path; none while the recorder is shown.
    std::optional<QString> recording() const { return m_selection.recording(); }

    // An answer (".md") or edited copy (".txt") shown instead of the transcript.
    const std::optional<QString>& shownDocument() const { return m_shownDocument; }
    void setShownDocument(const std::optional<QString>& document);
    // The recording whose naming sheet opens once its transcript is loaded with speakers.
    const std::optional<QString>& pendingNaming() const { return m_pendingNaming; }
    void setPendingNaming(const std::optional<QString>& recording);

    const std::optional<NamingRequest>& naming() const { return m_naming; }
    void setNaming(const std::optional<NamingRequest>& request);
    const std::optional<EditRequest>& editing() const { return m_editing; }
    void setEditing(const std::optional<EditRequest>& request);
    const std::optional<ReplaceRequest>& replacing() const { return m_replacing; }
    void setReplacing(const std::optional<ReplaceRequest>& request);
    const std::optional<RenameRequest>& renaming() const { return m_renaming; }
    void setRenaming(const std::optional<RenameRequest>& request);
    const std::optional<FileProblem>& fileProblem() const { return m_fileProblem; }
    void setFileProblem(const std::optional<FileProblem>& problem);

    bool confirmsTranscribeAgain() const { return m_confirmsTranscribeAgain; }
    void setConfirmsTranscribeAgain(bool confirms);
    // Each request asks the sidebar to focus its search field.
    int searchFieldRequests() const { return m_searchFieldRequests; }
    void requestSearchField();
    // The model for transcribing the selected recording again; none is the settings' model.
    const std::optional<ModelChoice>& transcriptionModel() const { return m_transcriptionModel; }
    void setTranscriptionModel(const std::optional<ModelChoice>& model);
    bool browsesTranscriptionModels() const { return m_browsesTranscriptionModels; }
    void setBrowsesTranscriptionModels(bool browses);
    // The prompt whose answering model is being chosen in the model browser.
    const std::optional<AnalysisPrompt>& browsesPromptModels() const { return m_browsesPromptModels; }
    void setBrowsesPromptModels(const std::optional<AnalysisPrompt>& prompt);
    bool asksCustomPrompt() const { return m_asksCustomPrompt; }
    void setAsksCustomPrompt(bool asks);
    bool showsAccount() const { return m_showsAccount; }
    void setShowsAccount(bool shows);

    // Per recording whose transcript was loaded: whether it tells speakers apart.
    const QHash<QString, bool>& transcriptHasSpeakers() const { return m_transcriptHasSpeakers; }
    // Per transcript or edited copy loaded: whether it has timestamps.
    const QHash<QString, bool>& documentHasTimestamps() const { return m_documentHasTimestamps; }

    // Shows the recording with its transcript, or the given answer file; with `nameSpeakers`
    // its naming sheet opens once the transcript is loaded with speakers.
    void open(const QString& recording, bool nameSpeakers, const std::optional<QString>& analysis);
    // Moved files (paths in any spelling) are followed by the selection, the shown document,
    // the pending naming and the documents' facts.
    void filesMoved(const QList<RecordingFiles::Move>& moves);
    // The detail pane loaded the recording's transcript: opens a pending naming sheet for it
    // when the transcript has speakers, and drops the pending request otherwise.
    void transcriptLoaded(const QString& recording, bool hasSpeakers);
    void documentLoaded(const QString& document, bool hasTimestamps);
    // The library's status changed to a value other than loading: the first such change
    // shows the recorder in place of a restored recording that the folder no longer lists.
    void libraryStatusChanged(const RecordingLibrary& library);

Q_SIGNALS:
    void selectionChanged();
    void shownDocumentChanged();
    void pendingNamingChanged();
    void namingChanged();
    void editingChanged();
    void replacingChanged();
    void renamingChanged();
    void fileProblemChanged();
    void confirmsTranscribeAgainChanged();
    void searchFieldRequestsChanged();
    void transcriptionModelChanged();
    void browsesTranscriptionModelsChanged();
    void browsesPromptModelsChanged();
    void asksCustomPromptChanged();
    void showsAccountChanged();
    void transcriptHasSpeakersChanged();
    void documentHasTimestampsChanged();

private:
    template <typename T>
    void assign(T& field, const T& value, void (MainWindowNavigation::*changed)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*changed)();
    }

    // After a real change of the selection: clears the per-recording state, remembers the
    // new selection.
    void leaveShownRecording();

    ShownRecordingMemory m_memory;
    bool m_checksRestoredRecording = false;

    MainWindowSelection m_selection = MainWindowSelection::recorder();
    std::optional<QString> m_shownDocument;
    std::optional<QString> m_pendingNaming;
    std::optional<NamingRequest> m_naming;
    std::optional<EditRequest> m_editing;
    std::optional<ReplaceRequest> m_replacing;
    std::optional<RenameRequest> m_renaming;
    std::optional<FileProblem> m_fileProblem;
    bool m_confirmsTranscribeAgain = false;
    int m_searchFieldRequests = 0;
    std::optional<ModelChoice> m_transcriptionModel;
    bool m_browsesTranscriptionModels = false;
    std::optional<AnalysisPrompt> m_browsesPromptModels;
    bool m_asksCustomPrompt = false;
    bool m_showsAccount = false;
    QHash<QString, bool> m_transcriptHasSpeakers;
    QHash<QString, bool> m_documentHasTimestamps;
};

} // namespace pm
