#pragma once
// The strip under a recording's player: the actions on its transcript (transcribe again, name
// speakers, edit, ask, copy) and its transcription state (the countdown, the progress, or a
// failure with its fixes); it also asks before a transcript is replaced and shows the model
// browser for transcribing. Every enabled state and text is recomputed once per turn of the
// event loop after any input changes. Owns its controls and the retry's model choice. Main
// thread.

#include "App/AppModel.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/RecordingDetailServices.h"
#include "UI/TranscriptionModelChoice.h"

#include <QPointer>
#include <QTimer>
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
class RecordingDetailModel;
class TranscribeAgainMenu;
class TranscriptionStates;

class TranscriptionControls : public QWidget {
    Q_OBJECT

public:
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

    TranscriptionModelChoice& retryChoice() { return m_retryChoice; }
    QWidget* status() const;
    QMessageBox* confirmation() const;
    ModelBrowser* browser() const;

private:
    QWidget* makeActions();
    QToolButton* makeEditMenu(QWidget* parent);
    void scheduleUpdate();
    void update();
    void updateStatus();
    QWidget* countdownStatus(const QDateTime& until);
    QWidget* runningStatus(const TranscriptionProgress& progress);
    QWidget* failedStatus(const AppModel::TranscriptionState& state);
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
    std::optional<std::optional<AppModel::TranscriptionState>> m_shownState;
    QPointer<QMessageBox> m_confirmation;
    QPointer<ModelBrowser> m_browser;
    QTimer m_update;
};

} // namespace pm
