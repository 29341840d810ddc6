#pragma once
// The strip under a recording's player: the actions on its transcript (transcribe again, name
// speakers, edit, ask, copy) and its transcription state (the countdown, the progress, or a
// failure with its fixes); it also asks before a transcript is replaced and shows the model
// browser for transcribing. Shows its values, computed from the recording, its transcription
// state, the transcript loaded and the navigation. Owns its values, controls and the retry's
// model choice. Main thread.

#include "App/AppModel.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/RecordingDetailServices.h"
#include "MainWindow/RecordingPage/TranscriptionControlsValues.h"
#include "UI/TranscriptionModelChoice.h"
#include "UI/ViewModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMessageBox;
class QPushButton;
class QToolButton;

namespace pm {

class AskMenu;
class ContentSlot;
class MainWindowNavigation;
class ModelBrowser;
class ModelCatalog;
class RecordingDetailModel;
class TranscribeAgainMenu;
class TranscriptionStates;

class TranscriptionControls : public QWidget {
    Q_OBJECT

public:
    using Values = TranscriptionControlsValues;
    using Status = Values::Status;

    TranscriptionControls(RecordingLibrary::Item recording, RecordingDetailModel& model,
                          MainWindowNavigation& navigation, TranscriptionStates& transcriptions,
                          RecordingDetailServices services, std::function<void()> nameSpeakers,
                          QWidget* parent = nullptr);
    ~TranscriptionControls() override;

    // The confirmation's message: names the chosen model when there is one.
    QString confirmationMessage() const;
    // The edited copy shown, else the transcript: what "Export Subtitles…" exports.
    QString subtitledDocument() const;
    // A countdown or a transcription runs.
    bool isBusy() const;
    // What the strip shows of `recording` in `state`, with the transcript `model` loaded and
    // whether the document Export Subtitles exports has timestamps.
    static Values values(const RecordingLibrary::Item& recording,
                         const std::optional<AppModel::TranscriptionState>& state, const RecordingDetailModel& model,
                         bool subtitlesTimed, const ModelCatalog& catalog);

    const Values& shown() const { return m_values.values(); }

    TranscriptionModelChoice& retryChoice() { return m_retryChoice; }
    QWidget* status() const;
    QMessageBox* confirmation() const;
    ModelBrowser* browser() const;

private:
    static Status statusOf(const RecordingLibrary::Item& recording,
                           const std::optional<AppModel::TranscriptionState>& state, const ModelCatalog& catalog);
    QWidget* makeActions();
    QToolButton* makeEditMenu(QWidget* parent);
    void bindActions();
    void followState();
    QWidget* statusBox(const Status& status);
    QWidget* countdownStatus(const QDateTime& until);
    QWidget* runningStatus(const TranscriptionProgress& progress);
    QWidget* failedStatus(const Status& status);
    QString displayName(const ModelChoice& choice) const;
    void transcribe();
    void copyTranscript();
    void showConfirmation();
    void showBrowser();
    void browserClosed();
    std::optional<AppModel::TranscriptionState> state() const;

    RecordingLibrary::Item m_recording;
    RecordingDetailModel& m_model;
    MainWindowNavigation& m_navigation;
    TranscriptionStates& m_transcriptions;
    RecordingDetailServices m_services;
    std::function<void()> m_nameSpeakers;
    TranscriptionModelChoice m_retryChoice;

    TranscribeAgainMenu* m_again = nullptr;
    QPushButton* m_names = nullptr;
    QToolButton* m_edit = nullptr;
    QAction* m_export = nullptr;
    AskMenu* m_ask = nullptr;
    QToolButton* m_copy = nullptr;
    std::unique_ptr<ContentSlot> m_status;
    // The state the retry's choice last followed; none before the first.
    std::optional<std::optional<AppModel::TranscriptionState>> m_followed;
    ViewModel<Values> m_values;
    QPointer<QMessageBox> m_confirmation;
    QPointer<ModelBrowser> m_browser;
};

} // namespace pm
