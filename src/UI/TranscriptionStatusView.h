#pragma once
// One saved recording's transcription state under a divider, with the actions that change
// it: skip or hurry the countdown, cancel, open the transcript or name its speakers, retry
// with a model of the user's choice or the suggested one, or transcribe. Shows its values,
// computed from the app model, its settings and the choice of model for the retry row; owns
// both. Main thread.

#include "App/AppModel.h"
#include "UI/ContentSlot.h"
#include "UI/RecorderPanelServices.h"
#include "UI/TranscriptionModelChoice.h"
#include "UI/TranscriptionStatusViewValues.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace pm {

class ModelCatalog;
class RecordingCommands;

class TranscriptionStatusView : public QWidget {
    Q_OBJECT

public:
    using Values = TranscriptionStatusViewValues;
    using Shape = Values::Shape;

    TranscriptionStatusView(AppModel& model, const QString& audioURL, std::function<void()> browseModels,
                            RecordingCommands* commands, RecorderPanelServices services, QWidget* parent = nullptr);

    std::optional<AppModel::TranscriptionState> state() const;
    TranscriptionModelChoice& choice() { return m_choice; }
    // The name of a transcription model as the pickers show it.
    QString displayName(const ModelChoice& choice) const;

    // What the view shows of the state of the recording at `audioURL` (standardized), with
    // `chosen` the model chosen for it (none: the settings'); model names come from the
    // catalog when there is one.
    static Values values(const AppModel& model, const QString& audioURL, const std::optional<ModelChoice>& chosen,
                         const ModelCatalog* catalog);

    const Values& shown() const { return m_values.values(); }

private:
    QWidget* content(const Shape& shape);
    void addCountdown(QBoxLayout* layout, const QDateTime& until);
    void addDone(QBoxLayout* layout, const QString& transcript);
    void addFailed(QBoxLayout* layout, const Shape& shape);
    void addRetryRow(QBoxLayout* layout, const QString& title);
    std::function<void()> transcribing(const std::optional<ModelChoice>& model) const;
    std::function<void()> cancelling() const;

    AppModel& m_model;
    QString m_audioURL;
    std::function<void()> m_browseModels;
    RecordingCommands* m_commands;
    RecorderPanelServices m_services;
    TranscriptionModelChoice m_choice;
    ViewModel<Values> m_values;
    std::optional<ContentSlot> m_slot;
};

} // namespace pm
