#pragma once
// What the detail pane shows for a recording without a transcript file: why there is none, and
// while no transcription waits or runs, a model picker and "Transcribe". Follows the
// recording's transcription state and the settings. Owns its model choice. Main thread.

#include "App/AppModel.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/RecordingDetailServices.h"
#include "UI/TranscriptionModelChoice.h"

#include <QWidget>
#include <memory>
#include <optional>

class QLabel;

namespace pm {

class ContentSlot;
class TranscriptionStates;

class MissingTranscriptView : public QWidget {
    Q_OBJECT

public:
    MissingTranscriptView(RecordingLibrary::Item recording, TranscriptionStates& transcriptions,
                          RecordingDetailServices services, QWidget* parent = nullptr);
    ~MissingTranscriptView() override;

    QString description() const;
    // The invitation to transcribe, naming the chosen model.
    QString invitation() const;
    ModelChoice chosenModel() const;
    // The chosen model is expected to tell speakers apart or the user's own voice.
    bool bySpeaker() const;

    // The picker of a transcription model for one recording, never wider than it likes to be.
    static QWidget* modelPicker(TranscriptionModelChoice& choice, const RecordingDetailServices& services,
                                QWidget* parent);

    TranscriptionModelChoice& choice() { return m_choice; }
    QLabel* descriptionLabel() const { return m_description; }
    // None during a countdown or a run.
    QWidget* actions() const;

private:
    std::optional<AppModel::TranscriptionState> state() const;
    void update();
    QWidget* makeActions();

    RecordingLibrary::Item m_recording;
    TranscriptionStates& m_transcriptions;
    RecordingDetailServices m_services;
    TranscriptionModelChoice m_choice;
    // The state the choice last followed; none before the first.
    std::optional<std::optional<AppModel::TranscriptionState>> m_followed;
    QLabel* m_description = nullptr;
    std::unique_ptr<ContentSlot> m_actions;
};

} // namespace pm
