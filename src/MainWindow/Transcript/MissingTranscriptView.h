#pragma once
// What the detail pane shows for a recording without a transcript file: why there is none, and
// while no transcription waits or runs, a model picker and "Transcribe". Shows its values,
// computed from the recording's transcription state, its model choice and the settings; owns
// both. Main thread.

#include "App/AppModel.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/Transcript/MissingTranscriptViewValues.h"
#include "MainWindow/State/RecordingDetailServices.h"
#include "UI/TranscriptionModelChoice.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <memory>
#include <optional>

class QLabel;

namespace pm {

class ContentSlot;
class ModelCatalog;
class SpeechOptionRefusals;
class TranscriptionStates;

class MissingTranscriptView : public QWidget {
    Q_OBJECT

public:
    using Values = MissingTranscriptViewValues;

    MissingTranscriptView(RecordingLibrary::Item recording, TranscriptionStates& transcriptions,
                          RecordingDetailServices services, QWidget* parent = nullptr);
    ~MissingTranscriptView() override;

    // What the view shows for a recording in `state`, with `chosen` the model chosen for it
    // (none: the settings'); the invitation says "speaker by speaker" when that model is
    // expected to tell speakers apart or the user's own voice.
    static Values values(const std::optional<AppModel::TranscriptionState>& state,
                         const std::optional<ModelChoice>& chosen, const AppSettings& settings,
                         const ModelCatalog& catalog, const SpeechOptionRefusals& refusals);

    const Values& shown() const { return m_values.values(); }

    // The picker of a transcription model for one recording, never wider than it likes to be.
    static QWidget* modelPicker(TranscriptionModelChoice& choice, const RecordingDetailServices& services,
                                QWidget* parent);

    TranscriptionModelChoice& choice() { return m_choice; }
    QLabel* descriptionLabel() const { return m_description; }
    // None during a countdown or a run.
    QWidget* actions() const;

private:
    std::optional<AppModel::TranscriptionState> state() const;
    void followState();
    QWidget* makeActions();

    RecordingLibrary::Item m_recording;
    TranscriptionStates& m_transcriptions;
    RecordingDetailServices m_services;
    TranscriptionModelChoice m_choice;
    // The state the choice last followed; none before the first.
    std::optional<std::optional<AppModel::TranscriptionState>> m_followed;
    ViewModel<Values> m_values;
    QLabel* m_description = nullptr;
    std::unique_ptr<ContentSlot> m_actions;
};

} // namespace pm
