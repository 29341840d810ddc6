#pragma once
// One saved recording's transcription state under a divider, with the actions that change
// it: skip or hurry the countdown, cancel, open the transcript or name its speakers, retry
// with a model of the user's choice or the suggested one, or transcribe. Owns the choice of
// model for the retry row. Main thread.

#include "App/AppModel.h"
#include "UI/ContentSlot.h"
#include "UI/RecorderOperations.h"
#include "UI/RecorderPanelServices.h"
#include "UI/TranscriptionModelChoice.h"

#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace pm {

class TranscriptionStatusView : public QWidget {
    Q_OBJECT

public:
    TranscriptionStatusView(AppModel& model, const QString& audioURL, std::function<void()> browseModels,
                            RecorderOperations operations, RecorderPanelServices services, QWidget* parent = nullptr);

    std::optional<AppModel::TranscriptionState> state() const;
    TranscriptionModelChoice& choice() { return m_choice; }
    // The name of a transcription model as the pickers show it.
    QString displayName(const ModelChoice& choice) const;

private:
    void rebuild();
    QWidget* content(const std::optional<AppModel::TranscriptionState>& state);
    void addCountdown(QBoxLayout* layout, const QDateTime& until);
    void addDone(QBoxLayout* layout, const QString& transcript);
    void addFailed(QBoxLayout* layout, const AppModel::TranscriptionState& state);
    void addRetryRow(QBoxLayout* layout, const QString& title, const std::optional<QString>& help);
    QString transcribeHelp() const;
    std::function<void()> transcribing(const std::optional<ModelChoice>& model) const;
    std::function<void()> cancelling() const;

    AppModel& m_model;
    QString m_audioURL;
    std::function<void()> m_browseModels;
    RecorderOperations m_operations;
    RecorderPanelServices m_services;
    TranscriptionModelChoice m_choice;
    std::optional<ContentSlot> m_slot;
};

} // namespace pm
