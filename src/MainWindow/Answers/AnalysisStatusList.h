#pragma once
// The answers of one recording that are being written, each with its Cancel, and those that
// failed, each with its message, the fixes it carries and its retry: one row per stored prompt
// in their order, the free question last; nothing at all when there are none. Rebuilt once per
// turn of the event loop after the states or the settings change. Owns its rows. Main thread.

#include "App/AppModel.h"
#include "App/RecordingCommands.h"
#include "MainWindow/State/AnalysisStates.h"
#include "UI/RecorderPanelServices.h"

#include <QTimer>
#include <QWidget>

class QVBoxLayout;

namespace pm {

class AppSettings;

class AnalysisStatusList : public QWidget {
    Q_OBJECT

public:
    // `askCustomPrompt` opens the free question's sheet.
    AnalysisStatusList(QString recording, AnalysisStates& states, AppSettings& settings, RecordingCommands* commands,
                       RecorderPanelServices services, std::function<void()> askCustomPrompt,
                       QWidget* parent = nullptr);

    // The stored prompts, then the free question, that have a running or failed answer.
    QList<AnalysisStates::Pending> rows() const;

private:
    void rebuild();
    QWidget* runningRow(const AnalysisPrompt& prompt, const AppModel::AnalysisState& state);
    QWidget* failedRow(const AnalysisPrompt& prompt, const AppModel::AnalysisState& state);
    QString displayName(const ModelChoice& choice) const;

    QString m_recording;
    AnalysisStates& m_states;
    AppSettings& m_settings;
    RecordingCommands* m_commands;
    RecorderPanelServices m_services;
    std::function<void()> m_askCustomPrompt;
    QVBoxLayout* m_layout = nullptr;
    QTimer m_rebuild;
};

} // namespace pm
